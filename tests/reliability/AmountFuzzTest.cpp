// Amounts held against exact arithmetic of our own: random operands of one digit to past the
// inline storage, the four operations and the remainder, comparisons, the text round trip and
// the short forms designers write and players read. The reference below is schoolbook decimal
// arithmetic on digit strings, slow and plain, sharing nothing with the game's amount type.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ReliabilityRun.hpp"
#include "economy/BigAmount.hpp"
#include "economy/StringUtils.hpp"
#include "economy/objExtend.hpp"

namespace {

using KepaEngine::Tools::objExtend;
using KepaEngine::Tools::StringUtils;
using Mub::BigAmount;

// --- the reference: a sign and a magnitude in decimal digits, most significant first ---

struct Exact {
    bool negative = false;
    std::string digits = "0";  // no leading zeros; "0" for zero
};

std::string trimmed(std::string digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

Exact exact(bool negative, std::string digits) {
    Exact e{negative, trimmed(std::move(digits))};
    if (e.digits == "0") e.negative = false;
    return e;
}

Exact exactOf(const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    return exact(negative, negative ? text.substr(1) : text);
}

std::string textOf(const Exact& e) {
    return (e.negative ? "-" : "") + e.digits;
}

int compareMagnitude(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

std::string addMagnitude(const std::string& a, const std::string& b) {
    std::string out;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        int sum = carry;
        if (i < a.size()) sum += a[a.size() - 1 - i] - '0';
        if (i < b.size()) sum += b[b.size() - 1 - i] - '0';
        out.push_back(static_cast<char>('0' + sum % 10));
        carry = sum / 10;
    }
    std::reverse(out.begin(), out.end());
    return trimmed(out);
}

// a - b for a >= b.
std::string subtractMagnitude(const std::string& a, const std::string& b) {
    std::string out;
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int d = a[a.size() - 1 - i] - '0' - borrow;
        if (i < b.size()) d -= b[b.size() - 1 - i] - '0';
        borrow = d < 0 ? 1 : 0;
        out.push_back(static_cast<char>('0' + (d + 10) % 10));
    }
    std::reverse(out.begin(), out.end());
    return trimmed(out);
}

std::string multiplyMagnitude(const std::string& a, const std::string& b) {
    std::vector<int> cells(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j)
            cells[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    }
    for (std::size_t k = cells.size() - 1; k > 0; --k) {
        cells[k - 1] += cells[k] / 10;
        cells[k] %= 10;
    }
    std::string out;
    for (int c : cells)
        out.push_back(static_cast<char>('0' + c));
    return trimmed(out);
}

// Long division of magnitudes; b is not zero.
void divideMagnitude(const std::string& a, const std::string& b, std::string& quotient,
                     std::string& remainder) {
    quotient.clear();
    remainder = "0";
    for (char digit : a) {
        remainder = trimmed(remainder + digit);
        int times = 0;
        while (compareMagnitude(remainder, b) >= 0) {
            remainder = subtractMagnitude(remainder, b);
            ++times;
        }
        quotient.push_back(static_cast<char>('0' + times));
    }
    quotient = trimmed(quotient);
}

Exact add(const Exact& a, const Exact& b) {
    if (a.negative == b.negative) return exact(a.negative, addMagnitude(a.digits, b.digits));
    if (compareMagnitude(a.digits, b.digits) >= 0)
        return exact(a.negative, subtractMagnitude(a.digits, b.digits));
    return exact(b.negative, subtractMagnitude(b.digits, a.digits));
}

Exact negate(Exact e) {
    return exact(!e.negative, e.digits);
}

Exact multiply(const Exact& a, const Exact& b) {
    return exact(a.negative != b.negative, multiplyMagnitude(a.digits, b.digits));
}

// Truncating toward zero; the remainder takes the dividend's sign. b is not zero.
void divide(const Exact& a, const Exact& b, Exact& quotient, Exact& remainder) {
    std::string q;
    std::string r;
    divideMagnitude(a.digits, b.digits, q, r);
    quotient = exact(a.negative != b.negative, q);
    remainder = exact(a.negative, r);
}

int compare(const Exact& a, const Exact& b) {
    if (a.negative != b.negative) return a.negative ? -1 : 1;
    const int magnitude = compareMagnitude(a.digits, b.digits);
    return a.negative ? -magnitude : magnitude;
}

// --- random operands: often runs of 9s and 0s, where carries and borrows ripple ---

std::string randomDigits(std::mt19937_64& rng, int most) {
    const int n = std::uniform_int_distribution<int>(1, most)(rng);
    const int style = static_cast<int>(rng() % 4);
    std::string digits(1, static_cast<char>('1' + rng() % 9));
    for (int i = 1; i < n; ++i) {
        if (style == 0)
            digits.push_back('9');
        else if (style == 1)
            digits.push_back('0');
        else
            digits.push_back(static_cast<char>('0' + rng() % 10));
    }
    return rng() % 16 == 0 ? "0" : digits;
}

std::string randomAmount(std::mt19937_64& rng, int most) {
    return ((rng() & 1) ? "-" : "") + randomDigits(rng, most);
}

// Returns how many trailing digits the short display of an amount of `length` digits drops.
std::size_t droppedDigits(std::size_t length) {
    if (length <= 3) return 0;
    if (length <= 6) return 2;                            // K, one decimal
    if (length <= 9) return 4;                            // M, two decimals
    if (length <= 12) return 7;                           // B, two decimals
    if (length <= 15) return 9;                           // T, three decimals
    return 3 * (length / 3 - (length % 3 == 0 ? 1 : 0));  // whole groups of a thousand
}

struct Suffix {
    const char* text;
    std::size_t zeros;
};

constexpr Suffix kSuffixes[] = {{"K", 3},   {"M", 6},   {"B", 9},   {"T", 12},
                                {"aa", 15}, {"ab", 18}, {"ak", 45}, {"ao", 57}};

TEST(AmountFuzz, TheAmountTypeAgreesWithExactArithmetic) {
    const long rounds = mubtest::reliability::tries(1500, 200000);
    std::mt19937_64 rng(mubtest::reliability::seed("amount fuzzer"));
    long failed = 0;
    long lost = 0;
    std::vector<std::string> failures;
    auto check = [&](bool ok, bool money, const std::string& what) {
        if (ok) return;
        ++failed;
        if (money) ++lost;
        if (failures.size() < 10) failures.push_back(what);
    };

    for (long round = 0; round < rounds; ++round) {
        const int most = round % 4 == 0 ? 120 : 30;
        const std::string at = randomAmount(rng, most);
        const std::string bt = randomAmount(rng, round % 3 == 0 ? 60 : 20);
        const Exact a = exactOf(at);
        const Exact b = exactOf(bt);
        const BigAmount x(at);
        const BigAmount y(bt);
        const std::string pair = " of " + at + " and " + bt;

        check(x.toString() == textOf(a), true, "reading" + pair);
        check(StringUtils::toBigInt(at).toString() == textOf(a), true, "toBigInt" + pair);
        check((x + y).toString() == textOf(add(a, b)), true, "sum" + pair);
        check((x - y).toString() == textOf(add(a, negate(b))), true, "difference" + pair);
        check((x * y).toString() == textOf(multiply(a, b)), true, "product" + pair);
        check((x <=> y) == (compare(a, b) <=> 0), false, "comparison" + pair);
        if (b.digits != "0") {
            Exact q;
            Exact r;
            divide(a, b, q, r);
            check((x / y).toString() == textOf(q), true, "quotient" + pair);
            check((x % y).toString() == textOf(r), true, "remainder" + pair);
        }
        // A quantity added and taken away again is what it was.
        BigAmount held = x;
        held += y;
        held -= y;
        check(held == x, true, "add then subtract" + pair);

        // The short form a designer writes: whole digits, up to as many decimals as the suffix
        // has zeros, and the suffix.
        const Suffix& suffix = kSuffixes[rng() % std::size(kSuffixes)];
        const std::string whole = randomDigits(rng, 6);
        const std::size_t decimalCount = rng() % (std::min<std::size_t>(suffix.zeros, 4) + 1);
        std::string decimals;
        for (std::size_t i = 0; i < decimalCount; ++i)
            decimals.push_back(static_cast<char>('0' + rng() % 10));
        const std::string shortForm =
            whole + (decimals.empty() ? "" : "." + decimals) + suffix.text;
        const Exact expected =
            exact(false, whole + decimals + std::string(suffix.zeros - decimals.size(), '0'));
        check(objExtend::isAmountText(shortForm), false, "isAmountText of " + shortForm);
        check(StringUtils::toBigInt(shortForm).toString() == textOf(expected), true,
              "reading " + shortForm);

        // What the player reads, read back, is the amount to within half its last shown digit
        // (displays with groups, or with codes past "az", are for reading only).
        const std::string shown = objExtend::ToKMBTA(x);
        if (shown.find(',') == std::string::npos && a.digits.size() <= 91) {
            const Exact back = exactOf(objExtend::clearDot(shown));
            const Exact gap = add(back, negate(a));
            const std::size_t dropped = droppedDigits(a.digits.size());
            const bool within =
                dropped == 0
                    ? gap.digits == "0"
                    : compareMagnitude(gap.digits, "5" + std::string(dropped - 1, '0')) <= 0;
            check(within, false, "display " + shown + " of " + at);
        }
    }
    for (const std::string& why : failures)
        ADD_FAILURE() << why;
    mubtest::reliability::report("amounts: arithmetic and texts vs exact", rounds, failed, lost,
                                 "operands up to 120 digits, short forms K to ao");
    EXPECT_EQ(failed, 0);
}

}  // namespace
