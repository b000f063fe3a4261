#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "economy/BigAmount.hpp"
#include "economy/StringUtils.hpp"
#include "economy/objExtend.hpp"

namespace KepaEngine::Tools {
namespace {

using Mub::BigAmount;

std::string zeros(std::size_t n) {
    return std::string(n, '0');
}

TEST(ClearDot, ExpandsShortFormsIntoPlainDigits) {
    struct Case {
        std::string text;
        std::string digits;
    };
    const Case cases[] = {
        {"1.25K", "1250"},
        {"1.5M", "1500000"},
        {"3T", "3" + zeros(12)},
        {"2aa", "2" + zeros(15)},
        {"1.5ab", "15" + zeros(17)},
        {"1 234", "1234"},
        {"12.5", "125"},  // no suffix: the point goes, nothing else
        {"2000T", "2" + zeros(15)},
        {"1.125ab", "1125" + zeros(15)},
        {"2ao", "2" + zeros(57)},
        {"0.5K", "0500"},
        {"-1.5K", "-1500"},
        {" 7 K ", "7000"},
        {"1234", "1234"},
        // Letters past "o" read back what the display writes past "ao".
        {"2ap", "2" + zeros(60)},
        {"3az", "3" + zeros(90)},
        // Malformed text never crashes; what comes out reads as the amount noted.
        {"", ""},
        {"a", zeros(15)},          // 0
        {"1.2.3K", "12300"},       // points are all dropped
        {"1.2345K", "1234"},       // decimals beyond the zeros are cut off
        {"abc", "a" + zeros(21)},  // not a number: 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(objExtend::clearDot(c.text), c.digits);
    }
}

// Amounts also come from save files and scripts, so a long text must cost its length: half
// a megabyte of suffix letters once took seconds, each expansion moving the whole rest.
TEST(ClearDot, LongTextsCostTheirLength) {
    constexpr std::size_t kLong = 512 * 1024;
    std::string repeated;
    for (std::size_t i = 0; i < kLong / 2; ++i)
        repeated += "1K";
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(objExtend::clearDot(std::string(kLong, 'K')), zeros(3 * kLong));
    EXPECT_EQ(objExtend::clearDot(repeated).substr(0, 8), "10001000");
    EXPECT_EQ(objExtend::clearDot(std::string(kLong, 'M') + "aa").size(), 6 * kLong + 15);
    EXPECT_EQ(objExtend::clearDot(std::string(kLong, ' ') + "1.5M"), "1500000");
    // A fraction of a second even under the sanitizers; the old way took minutes here.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
}

TEST(ToBigInt, ReadsShortFormsAndGivesZeroForAnythingElse) {
    struct Case {
        const char* text;
        BigAmount expected;
    };
    const Case cases[] = {
        {"1.5K", 1500},    {"-3M", -3000000}, {" 42 ", 42}, {"2aa", 2000000000000000},
        {"", 0},           {"abc", 0},        {"a", 0},     {"K", 0},
        {"1.2.3K", 12300}, {"--5", 0},        {"5-", 0},    {"1e5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringUtils::toBigInt(c.text), c.expected);
    }
    EXPECT_EQ(StringUtils::toBigInt("1.5ab").toString(), "15" + zeros(17));
    EXPECT_EQ(StringUtils::toString(StringUtils::toBigInt("-2T")), "-2" + zeros(12));
}

TEST(ToKMBTA, ShortDisplayTable) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"0", "0"},
        {"7", "7"},
        {"999", "999"},
        {"1000", "1K"},
        {"1250", "1.3K"},  // half away from zero
        {"1049", "1K"},    // a zero decimal is not shown
        {"1050", "1.1K"},
        {"999999", "1000K"},
        {"1234567", "1.23M"},
        {"1005000", "1.01M"},
        {"1999999", "2M"},
        {"1234567890", "1.23B"},
        {"999999999999", "1000B"},
        {"12345678901234", "12.346T"},
        {"999999999999999", "1000T"},
        {"1234567890123456", "1aa"},
        {"98765432109876543210", "99ab"},
        {"999999999999999999", "1,000aa"},
        {"1.5M", "1.5M"},
        {"2aa", "2aa"},
        {"2000T", "2aa"},
        {"1.5ab", "2ab"},  // from "aa" on, whole numbers only: 1.5 rounds to 2
        {"-1250", "-1.3K"},
        {"-5", "-5"},
        {"0001000", "1K"},  // zero padding does not change the size class
        // Up to 60 digits the letters run "aa" to "ao".
        {"1" + zeros(57), "1ao"},
        {std::string(60, '9'), "1,000ao"},
        // From 61 digits the two-letter count goes on: "ap" ... "az", "ba", ...
        {"1" + zeros(60), "1ap"},
        {"456" + zeros(60), "456ap"},
        {"4" + zeros(63), "4aq"},
        {"1" + zeros(90), "1az"},
        {"1" + zeros(93), "1ba"},
        {"1" + zeros(15 + 3 * 676), "1aaa"},
        // Text that is not an amount shows as 0.
        {"", "0"},
        {"abc", "0"},
        {"a", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(objExtend::ToKMBTA(c.text), c.shown);
    }
    EXPECT_EQ(objExtend::ToKMBTA(BigAmount(1250)), "1.3K");
}

TEST(ToKMBTA, LettersPastAoReadBackThroughClearDot) {
    for (std::size_t index = 0; index < 26; ++index) {
        const std::string suffix = objExtend::letterSuffix(index);
        const std::string amount = "7" + zeros(15 + 3 * index);
        SCOPED_TRACE(suffix);
        EXPECT_EQ(objExtend::ToKMBTA(amount), "7" + suffix);
        EXPECT_EQ(objExtend::clearDot("7" + suffix), amount);
    }
}

TEST(LetterSuffix, CountsShortestWordsFirst) {
    struct Case {
        std::size_t index;
        const char* suffix;
    };
    const Case cases[] = {{0, "aa"},    {1, "ab"},    {14, "ao"},           {15, "ap"},
                          {25, "az"},   {26, "ba"},   {675, "zz"},          {676, "aaa"},
                          {677, "aab"}, {702, "aba"}, {676 + 17575, "zzz"}, {676 + 17576, "aaaa"}};
    for (const auto& c : cases) {
        EXPECT_EQ(objExtend::letterSuffix(c.index), c.suffix) << c.index;
    }
}

TEST(IsAmountText, TellsAmountsFromTypos) {
    struct Case {
        const char* text;
        bool amount;
    };
    const Case cases[] = {
        {"0", true},       {"1234", true},   {"-5", true},       {"1 234", true}, {"1.5K", true},
        {"1.25K", true},   {"1.125K", true}, {"2aa", true},      {"1.5ab", true}, {"3T", true},
        {"2ap", true},     {"", false},      {"abc", false},     {"a", false},    {"K", false},
        {"1.2.3K", false}, {"12.5", false},  {"1.2345K", false}, {"1.K", false},  {"1.", false},
        {"1KK", false},    {"2az!", false},  {"2bb", false},     {"+5", false},   {"-", false},
        {"1e5", false},    {"1,000", false}, {".5K", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(objExtend::isAmountText(c.text), c.amount) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace KepaEngine::Tools
