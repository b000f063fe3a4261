#include "engine/render/TextLayout.hpp"

namespace engine {

namespace {

// Returns the length of the UTF-8 sequence starting at `s[i]`, 1 for a stray byte so a
// broken string still moves forward.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t n = 1;
    if (lead >= 0xF0) {
        n = 4;
    } else if (lead >= 0xE0) {
        n = 3;
    } else if (lead >= 0xC0) {
        n = 2;
    }
    return i + n <= s.size() ? n : s.size() - i;
}

// Cuts `word` into pieces no wider than `wrapWidth`, at least one character each.
void cutWord(std::string_view word, int wrapWidth, const TextLayout::Measure& measure,
             std::vector<TextLayout::Line>& out) {
    std::size_t start = 0;
    while (start < word.size()) {
        std::size_t end = start + sequenceLength(word, start);
        int width = measure(word.substr(start, end - start));
        while (end < word.size()) {
            const std::size_t next = end + sequenceLength(word, end);
            const int w = measure(word.substr(start, next - start));
            if (w > wrapWidth) break;
            end = next;
            width = w;
        }
        out.push_back({std::string(word.substr(start, end - start)), width});
        start = end;
    }
}

void wrapParagraph(std::string_view paragraph, int wrapWidth, const TextLayout::Measure& measure,
                   std::vector<TextLayout::Line>& out) {
    if (wrapWidth <= 0) {
        out.push_back({std::string(paragraph), paragraph.empty() ? 0 : measure(paragraph)});
        return;
    }
    std::vector<std::string_view> words;
    for (std::size_t pos = 0;;) {
        const std::size_t space = paragraph.find(' ', pos);
        if (space == std::string_view::npos) {
            words.push_back(paragraph.substr(pos));
            break;
        }
        words.push_back(paragraph.substr(pos, space - pos));
        pos = space + 1;
    }

    TextLayout::Line current;
    bool started = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (!started) {
            // Spaces a line was broken at do not start the next one.
            if (word.empty()) continue;
            const int width = measure(word);
            if (width <= wrapWidth) {
                current = {std::string(word), width};
            } else {
                std::vector<TextLayout::Line> pieces;
                cutWord(word, wrapWidth, measure, pieces);
                for (std::size_t p = 0; p + 1 < pieces.size(); ++p)
                    out.push_back(pieces[p]);
                current = pieces.back();
            }
            started = true;
            continue;
        }
        // An empty word is a second space in a row: kept as typed while the line has room.
        std::string candidate = current.text + ' ' + std::string(word);
        const int width = measure(candidate);
        if (width <= wrapWidth) {
            current = {std::move(candidate), width};
            continue;
        }
        while (!current.text.empty() && current.text.back() == ' ')
            current.text.pop_back();
        current.width = current.text.empty() ? 0 : measure(current.text);
        out.push_back(std::move(current));
        current = {};
        started = false;
        --i;  // The word starts the next line.
    }
    out.push_back(std::move(current));
}

}  // namespace

std::vector<TextLayout::Line> TextLayout::breakLines(std::string_view utf8, int wrapWidth,
                                                     const Measure& measure) {
    std::vector<Line> lines;
    if (utf8.empty()) return lines;
    std::size_t pos = 0;
    while (true) {
        const std::size_t newline = utf8.find('\n', pos);
        const std::string_view paragraph = utf8.substr(
            pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
        wrapParagraph(paragraph, wrapWidth, measure, lines);
        if (newline == std::string_view::npos) break;
        pos = newline + 1;
    }
    return lines;
}

}  // namespace engine
