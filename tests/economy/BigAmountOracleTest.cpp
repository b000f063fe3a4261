// BigAmount does its own sign and storage bookkeeping over GMP's limb routines; these tests
// hold every operation against GMP's own signed integers on random operands, from one limb to
// past the inline storage, so carries, borrows, normalisation and the move to the heap are
// all crossed.

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "economy/BigAmount.hpp"

namespace Mub {
namespace {

// Returns a random signed decimal number of 0 to `maxDigits` digits, often made of runs of
// 9s and 0s, where carries and borrows ripple across limbs.
std::string randomNumber(std::mt19937_64& rng, int maxDigits) {
    std::uniform_int_distribution<int> length(0, maxDigits);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> style(0, 3);
    const int n = length(rng);
    const int s = style(rng);
    std::string text = (rng() & 1) ? "-" : "";
    text += std::to_string(1 + digit(rng) % 9);
    for (int i = 1; i < n; ++i) {
        if (s == 0)
            text.push_back('9');
        else if (s == 1)
            text.push_back(i + 1 == n ? '1' : '0');
        else
            text.push_back(static_cast<char>('0' + digit(rng)));
    }
    if (n == 0) return "0";
    return text;
}

std::string str(const mpz_class& z) {
    return z.get_str();
}

TEST(BigAmountOracle, ArithmeticMatchesGmpOnRandomOperands) {
    std::mt19937_64 rng(20240611);
    // Up to 200 digits: well past the 77 digits that fit inside the object.
    for (int round = 0; round < 3000; ++round) {
        const std::string a = randomNumber(rng, round % 3 == 0 ? 200 : 80);
        const std::string b = randomNumber(rng, round % 5 == 0 ? 200 : 40);
        SCOPED_TRACE(a + " and " + b);
        const mpz_class za(a);
        const mpz_class zb(b);
        const BigAmount ba(a);
        const BigAmount bb(b);
        ASSERT_EQ(ba.toString(), str(za));
        EXPECT_EQ((ba + bb).toString(), str(za + zb));
        EXPECT_EQ((ba - bb).toString(), str(za - zb));
        EXPECT_EQ((ba * bb).toString(), str(za * zb));
        EXPECT_EQ(ba <=> bb, cmp(za, zb) <=> 0);
        EXPECT_EQ(ba == bb, za == zb);
        if (zb != 0) {
            mpz_class q;
            mpz_class r;
            mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), za.get_mpz_t(), zb.get_mpz_t());
            EXPECT_EQ((ba / bb).toString(), str(q));
            EXPECT_EQ((ba % bb).toString(), str(r));
        }
        EXPECT_EQ(ba.digitCount(), mpz_class(abs(za)).get_str().size());
    }
}

// Compound operators write into one of their own operands, the case where in-place limb
// routines and reallocation can trip over each other.
TEST(BigAmountOracle, CompoundOperatorsOnThemselvesAndOnEachOther) {
    std::mt19937_64 rng(7);
    for (int round = 0; round < 1500; ++round) {
        const std::string a = randomNumber(rng, 120);
        const std::string b = randomNumber(rng, 120);
        SCOPED_TRACE(a + " and " + b);
        mpz_class za(a);
        const mpz_class zb(b);
        BigAmount x(a);
        const BigAmount y(b);
        BigAmount self = x;
        self += self;
        EXPECT_EQ(self.toString(), str(za + za));
        self = x;
        self -= self;
        EXPECT_TRUE(self.isZero());
        self = x;
        self *= self;
        EXPECT_EQ(self.toString(), str(za * za));
        self = x;
        if (!x.isZero()) {
            self /= self;
            EXPECT_EQ(self, 1);
            self = x;
            self %= self;
            EXPECT_TRUE(self.isZero());
        }
        // A running total, as income piles up: each step grows or shrinks the same object.
        x += y;
        za += zb;
        EXPECT_EQ(x.toString(), str(za));
        x *= y;
        za *= zb;
        EXPECT_EQ(x.toString(), str(za));
        x -= y;
        za -= zb;
        EXPECT_EQ(x.toString(), str(za));
        if (zb != 0) {
            x /= y;
            mpz_tdiv_q(za.get_mpz_t(), za.get_mpz_t(), zb.get_mpz_t());
            EXPECT_EQ(x.toString(), str(za));
            BigAmount rem = BigAmount(a);
            rem %= y;
            mpz_class zr;
            mpz_tdiv_r(zr.get_mpz_t(), mpz_class(a).get_mpz_t(), zb.get_mpz_t());
            EXPECT_EQ(rem.toString(), str(zr));
        }
        // Temporaries on the left reuse their storage; the value must not change for it.
        EXPECT_EQ((BigAmount(a) * y / 100 + y - y).toString(), str(mpz_class(a) * zb / 100));
    }
}

TEST(BigAmountOracle, MulDivMatchesGmp) {
    std::mt19937_64 rng(99);
    std::uniform_int_distribution<std::int64_t> small(-1000000, 1000000);
    for (int round = 0; round < 1000; ++round) {
        const std::string a = randomNumber(rng, 90);
        const std::int64_t mul = small(rng);
        std::int64_t div = small(rng);
        if (div == 0) div = 3;
        mpz_class expected = mpz_class(a) * mpz_class(std::to_string(mul));
        mpz_tdiv_q(expected.get_mpz_t(), expected.get_mpz_t(),
                   mpz_class(std::to_string(div)).get_mpz_t());
        EXPECT_EQ(BigAmount(a).mulDiv(mul, div).toString(), str(expected)) << a;
    }
}

}  // namespace
}  // namespace Mub
