#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "economy/BigAmount.hpp"
#include "economy/MathExtends.hpp"
#include "economy/StringUtils.hpp"

namespace KepaEngine::Tools {
namespace {

TEST(StringUtils, ToIntReadsOnlyWhole32BitNumbers) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    // Blanks around the number and one sign are accepted, but "1 2" gives 0 and not 1 or 12. A
    // value one past the int32 maximum also gives 0; it is neither wrapped nor held at the limit.
    const Case cases[] = {
        {"42", 42},
        {" -7 ", -7},
        {"+5", 5},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", 0},  // does not fit
        {"12.5", 0},
        {"abc", 0},
        {"", 0},
        {"+", 0},
        {"+-5", 0},
        {"1e3", 0},
        {"1 2", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::toInt(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(StringUtils, ToDoubleReadsInvariantCultureNumbers) {
    struct Case {
        const char* text;
        double expected;
    };
    // A comma is dropped, not read as a decimal point, so "1,5" gives 15. "inf", "nan" and the
    // overflowing "1e999" give 0, which keeps non-finite values out of later arithmetic.
    const Case cases[] = {
        {"1.5", 1.5}, {" -2.25 ", -2.25}, {"1,234.5", 1234.5}, {"1e3", 1000.0}, {"+0.5", 0.5},
        {".5", 0.5},  {"3", 3.0},         {"abc", 0.0},        {"", 0.0},       {"inf", 0.0},
        {"nan", 0.0}, {"1e999", 0.0},     {"1.2.3", 0.0},      {"0x10", 0.0},   {"1,5", 15.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(StringUtils::toDouble(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(StringUtils, ClearWhiteSpaceRemovesEveryKind) {
    EXPECT_EQ(StringUtils::clearWhiteSpace(" 1 234\t567\r\n"), "1234567");
    EXPECT_EQ(StringUtils::clearWhiteSpace(""), "");
}

TEST(MathExtends, ClampTakesMaxBeforeMinAndTheLowerBoundWins) {
    struct Case {
        int value, max, min, expected;
    };
    // Columns run value, max, min, expected. In the crossed row {2, 1, 3} the upper bound lowers 2
    // to 1, then the lower bound raises it to 3.
    const Case cases[] = {
        {5, 3, 1, 3}, {0, 3, 1, 1}, {2, 1, 3, 3},  // bounds crossed: min wins
        {2, 3, 1, 2}, {3, 3, 1, 3}, {1, 3, 1, 1}, {-9, -1, -5, -5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MathExtends::Clamp(c.value, c.max, c.min), c.expected)
            << c.value << " in " << c.min << ".." << c.max;
    }
    EXPECT_DOUBLE_EQ(MathExtends::Clamp(0.5, 1.0, 0.0), 0.5);
    EXPECT_DOUBLE_EQ(MathExtends::Clamp(1.5, 1, 0), 1.0);
    EXPECT_DOUBLE_EQ(MathExtends::Clamp(-0.1f, 1, 0), 0.0f);
    // Ordered comparisons with NaN are false, so the result depends on how the bound checks are
    // written. Swapping operands or branches in Clamp() could let NaN through; the upper bound is
    // expected.
    EXPECT_DOUBLE_EQ(MathExtends::Clamp(std::numeric_limits<double>::quiet_NaN(), 1, 0), 1.0);
    EXPECT_EQ(MathExtends::Clamp(Mub::BigAmount(5), 3, 1), 3);
    EXPECT_EQ(MathExtends::Clamp<std::string>("zeta", "omega", "alpha"), "omega");
    static_assert(MathExtends::Clamp(7, 3, 1) == 3);
}

}  // namespace
}  // namespace KepaEngine::Tools
