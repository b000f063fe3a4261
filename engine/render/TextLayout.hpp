#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Breaks a string into the lines it is drawn as, given a way to measure a piece of it.
//
// Lines break at every "\n"; with a wrap width above 0 they also break at spaces so that no
// line is wider than the width, and a single word wider than the width is cut between
// characters (never inside a UTF-8 sequence) rather than left sticking out of its box. The
// spaces a line was broken at are dropped. Owns nothing; the same measure gives the same
// lines, so measuring and drawing always agree.
class TextLayout {
  public:
    // Returns the width of `piece` in pixels.
    using Measure = std::function<int(std::string_view piece)>;

    struct Line {
        std::string text;
        int width = 0;
    };

    // Returns the lines of `utf8` for `wrapWidth` pixels (0 or less: no wrapping); an empty
    // string gives no lines, a string ending in "\n" an empty last line.
    static std::vector<Line> breakLines(std::string_view utf8, int wrapWidth,
                                        const Measure& measure);
};

}  // namespace engine
