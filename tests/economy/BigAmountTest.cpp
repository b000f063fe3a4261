/*
 * Checks BigAmount against fixed results that can be worked out by hand: truncating division,
 * division by zero, mixing with built-in integers, percent factors, parsing, conversion to and
 * from double, and copy and move behaviour. Large operands mostly enter as decimal text through
 * big() and are compared through toString(), so a break in parsing or printing shows up in many
 * tests at once. The table tests attach the input to each failure with SCOPED_TRACE. Each test
 * builds its own values, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "economy/BigAmount.hpp"

namespace Mub {
namespace {

// value() throws when parse() has refused the text, so a typo in a test constant fails the test.
// The string_view constructor would turn it into zero and let the test carry on.
BigAmount big(const char* digits) {
    return BigAmount::parse(digits).value();
}

// Every division in the economy truncates toward zero, negatives included.
TEST(BigAmountArithmetic, TruncatingDivisionTable) {
    struct Case {
        const char* a;
        const char* b;
        const char* quotient;
        const char* remainder;
    };
    // The remainder takes the sign of the dividend, so quotient * b + remainder gives a back: for
    // -7 and 2, -3 * 2 + -1 = -7. Flooring division would give -4 and 1 instead.
    const Case cases[] = {
        {"7", "2", "3", "1"},
        {"-7", "2", "-3", "-1"},
        {"7", "-2", "-3", "1"},
        {"-7", "-2", "3", "-1"},
        {"1", "3", "0", "1"},
        {"-1", "3", "0", "-1"},
        {"0", "5", "0", "0"},
        {"1000000000000000000000000000000", "7", "142857142857142857142857142857", "1"},
        {"-1000000000000000000000000000000", "7", "-142857142857142857142857142857", "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ((big(c.a) / big(c.b)).toString(), c.quotient);
        EXPECT_EQ((big(c.a) % big(c.b)).toString(), c.remainder);
        BigAmount q = big(c.a);
        q /= big(c.b);
        EXPECT_EQ(q.toString(), c.quotient);
    }
}

TEST(BigAmountArithmetic, DivisionByZeroYieldsZeroAndLeavesDivisorAlone) {
    const BigAmount zero;
    for (const char* a : {"0", "5", "-5", "123456789012345678901234567890"}) {
        SCOPED_TRACE(a);
        EXPECT_TRUE((big(a) / zero).isZero());
        EXPECT_TRUE((big(a) % zero).isZero());
        BigAmount x = big(a);
        x /= 0;
        EXPECT_TRUE(x.isZero());
        EXPECT_TRUE(big(a).mulDiv(3, 0).isZero());
    }
    // All the divisions by a BigAmount above share this one divisor, so a nonzero value here would
    // mean that one of them wrote into its right operand.
    EXPECT_TRUE(zero.isZero());
}

TEST(BigAmountArithmetic, SixtyDigitAmountsStayExact) {
    const BigAmount a = big("999999999999999999999999999999999999999999999999999999999999");
    EXPECT_EQ(a.digitCount(), 60u);
    // The added 1 carries through all 60 nines and leaves 10^60, which has 61 digits. Taking the 1
    // off again borrows back through every zero.
    EXPECT_EQ((a + 1).toString(), "1" + std::string(60, '0'));
    EXPECT_EQ((a + 1 - 1), a);
    EXPECT_EQ((a * a / a), a);
    EXPECT_EQ((-a).toString(), "-" + a.toString());
    EXPECT_EQ(((a + 1) / 100).toString(), "1" + std::string(58, '0'));
    EXPECT_EQ(BigAmount::pow10(60), a + 1);
}

TEST(BigAmountArithmetic, MixesWithBuiltInIntegers) {
    BigAmount a = 1000;
    EXPECT_EQ(a * 3, 3000);
    EXPECT_EQ(5 + a, 1005);
    EXPECT_TRUE(a > 999);
    EXPECT_TRUE(a < 1001u);
    // 2^64 - 1 does not fit a signed 64-bit integer; a conversion that went through int64 would
    // give -1 here.
    const BigAmount top = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(top.toString(), "18446744073709551615");
    // The magnitude of this value, 2^63, is one more than the int64 maximum, so negating it as an
    // int64 would overflow. It still has to convert both ways exactly, while bottom - 1 is held at
    // the minimum.
    const BigAmount bottom = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(bottom.toString(), "-9223372036854775808");
    EXPECT_EQ((bottom - 1).toInt64Clamped(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ((top + 0).toInt64Clamped(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(bottom.toInt64Clamped(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(BigAmount(-42).toInt64Clamped(), -42);
}

TEST(BigAmountArithmetic, PercentFactorsTruncateInSinglePrecision) {
    // 1 - 0.6f is just under 0.4 in single precision: a 60 % discount keeps 39 %.
    EXPECT_EQ(BigAmount::wholePercent(1.0f - 0.6f), 39);
    // The factor becomes a whole percentage before the multiplication: 1000 * 39 / 100 = 390.
    // Rounding the percentage to 40 would give 400.
    EXPECT_EQ(BigAmount(1000).mulPercent(1.0f - 0.6f), 390);
    EXPECT_EQ(BigAmount(1000).mulPercent(1.0f - 0.2f), 800);
    EXPECT_EQ(BigAmount(100).mulPercent(0.25f + 1.0f), 125);
    // 70 percent of 15 is 10.5, and the fraction is cut off, not rounded up to 11.
    EXPECT_EQ(BigAmount(15).mulPercent(1.0f - 0.3f), 10);
    // Casting a float that is out of range or NaN to an integer is undefined in C++, so these
    // inputs need an answer before any cast: the nearest int32 limit, or 0 for NaN.
    EXPECT_EQ(BigAmount::wholePercent(1e30f), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(BigAmount::wholePercent(-1e30f), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(BigAmount::wholePercent(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(BigAmount(-7).mulDiv(1, 2), -3);
    // The divisor's magnitude does not fit in int64, so its sign cannot be removed by plain
    // negation. 7 / -2^63 truncates to 0.
    EXPECT_EQ(BigAmount(7).mulDiv(1, std::numeric_limits<std::int64_t>::min()), 0);
}

TEST(BigAmountText, ParseAcceptsOnlyWholeDecimalNumbers) {
    struct Case {
        const char* text;
        const char* expected;  // nullptr: refused
    };
    const Case cases[] = {
        {"0", "0"},       {"-0", "0"},       {"+12", "12"},    {"007", "7"},       {"-123", "-123"},
        {"", nullptr},    {"-", nullptr},    {"+", nullptr},   {"abc", nullptr},   {"12a", nullptr},
        {" 12", nullptr}, {"1 2", nullptr},  {"1.5", nullptr}, {"1,000", nullptr}, {"1K", nullptr},
        {"--1", nullptr}, {"0x10", nullptr}, {"1e5", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const auto parsed = BigAmount::parse(c.text);
        if (c.expected == nullptr) {
            EXPECT_FALSE(parsed.has_value());
            // The constructor has no way to report a refusal, so bad text becomes zero. Code that
            // must tell "0" from "abc" has to call parse().
            EXPECT_TRUE(BigAmount(std::string_view(c.text)).isZero());
        } else {
            // ASSERT stops the test here, because the next line dereferences the result and that
            // is undefined when it is empty.
            ASSERT_TRUE(parsed.has_value());
            EXPECT_EQ(parsed->toString(), c.expected);
            EXPECT_EQ(BigAmount(std::string_view(c.text)).toString(), c.expected);
        }
    }
}

TEST(BigAmountText, ConvertsToDoubleAndStreams) {
    EXPECT_DOUBLE_EQ(big("123456789012345678901234567890").toDouble(), 1.2345678901234568e29);
    EXPECT_DOUBLE_EQ(BigAmount(-5).toDouble(), -5.0);
    // The largest double is about 1.8e308, so 10^400 turns into infinity with its sign kept. Since
    // fromDouble() maps infinity to zero, such an amount does not survive a round trip through
    // double.
    EXPECT_EQ(BigAmount::pow10(400).toDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ((-BigAmount::pow10(400)).toDouble(), -std::numeric_limits<double>::infinity());
    // The fraction is cut toward zero, as in division; flooring would give -3.
    EXPECT_EQ(BigAmount::fromDouble(-2.9), -2);
    EXPECT_EQ(BigAmount::fromDouble(1e20).toString(), "100000000000000000000");
    EXPECT_TRUE(BigAmount::fromDouble(std::numeric_limits<double>::infinity()).isZero());
    EXPECT_TRUE(BigAmount::fromDouble(std::numeric_limits<double>::quiet_NaN()).isZero());
    std::ostringstream out;
    out << big("-98765432109876543210");
    EXPECT_EQ(out.str(), "-98765432109876543210");
}

TEST(BigAmountValue, CopiesAreIndependentAndMovedFromIsZero) {
    BigAmount a = big("123456789012345678901234567890");
    BigAmount b = a;
    b += 1;
    EXPECT_EQ(a.toString(), "123456789012345678901234567890");
    BigAmount c = std::move(b);
    EXPECT_TRUE(b.isZero());  // NOLINT(bugprone-use-after-move): moved-from state is defined
    EXPECT_EQ(c.toString(), "123456789012345678901234567891");
    a = std::move(c);
    EXPECT_TRUE(c.isZero());  // NOLINT(bugprone-use-after-move)
    // Self-assignment must not release or clear the storage it is about to read, and a += a reads
    // the operand it is writing. The result is twice ...891, which ends in 782.
    a = a;
    a += a;
    EXPECT_EQ(a.toString(), "246913578024691357802469135782");
    EXPECT_EQ(a.sign(), 1);
    EXPECT_EQ((-a).sign(), -1);
    EXPECT_EQ(BigAmount().sign(), 0);
    EXPECT_EQ((-a).abs(), a);
    // Zero counts as one digit, matching its printed form "0", and the minus sign of -1000 is not
    // counted.
    EXPECT_EQ(BigAmount().digitCount(), 1u);
    EXPECT_EQ(BigAmount(-1000).digitCount(), 4u);
}

}  // namespace
}  // namespace Mub
