#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextLayout.hpp"

namespace {

using engine::TextLayout;

// Ten pixels per character (UTF-8 continuation bytes count for nothing), so widths are easy
// to read off the cases.
int tenPerCharacter(std::string_view s) {
    int n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n * 10;
}

std::vector<std::string> lines(std::string_view text, int wrap) {
    std::vector<std::string> out;
    for (auto& line : TextLayout::breakLines(text, wrap, tenPerCharacter)) {
        EXPECT_EQ(line.width, tenPerCharacter(line.text)) << line.text;
        // Only a lone character may be wider than the box: there is nowhere to cut it.
        if (wrap > 0 && line.width > 10) {
            EXPECT_LE(line.width, wrap) << line.text;
        }
        out.push_back(line.text);
    }
    return out;
}

struct Case {
    const char* text;
    int wrap;
    std::vector<std::string> expected;
};

TEST(TextLayoutTest, BreaksAtNewlinesAndSpacesToFitTheWidth) {
    const Case cases[] = {
        {"", 0, {}},
        {"Coins", 0, {"Coins"}},
        {"one\ntwo", 0, {"one", "two"}},
        {"trailing\n", 0, {"trailing", ""}},
        {"tap to hatch the egg", 0, {"tap to hatch the egg"}},
        {"tap to hatch the egg", 100, {"tap to", "hatch the", "egg"}},
        {"tap to hatch the egg", 60, {"tap to", "hatch", "the", "egg"}},
        {"exactly ten", 110, {"exactly ten"}},
        {"two  spaces kept", 200, {"two  spaces kept"}},
        {"broken   here", 60, {"broken", "here"}},
        {"a\n\nb", 50, {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.wrap));
        EXPECT_EQ(lines(c.text, c.wrap), c.expected);
    }
}

TEST(TextLayoutTest, CutsAWordWiderThanTheBoxBetweenCharacters) {
    EXPECT_EQ(lines("Supercalifragilistic", 80),
              (std::vector<std::string>{"Supercal", "ifragili", "stic"}));
    EXPECT_EQ(lines("ok Megamerge", 40), (std::vector<std::string>{"ok", "Mega", "merg", "e"}));
    // Never inside a UTF-8 sequence: each Cyrillic letter is two bytes.
    EXPECT_EQ(lines("Привет", 30), (std::vector<std::string>{"При", "вет"}));
    // A box narrower than one character still takes one per line and moves on.
    EXPECT_EQ(lines("abc", 5), (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
