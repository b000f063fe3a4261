#include "economy/BigAmount.hpp"

#include <gmp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/log/Log.hpp"

// Why GMP's limb routines under our own storage: bench/BigAmountBench.cpp put GMP ahead of
// Boost's cpp_int wherever amounts are large (add, multiply and divide 1.2 to 2.2 times faster
// at 30 and 60 digits, printing 1.6 times faster at 60), cpp_int ahead only at 10 digits,
// where GMP's heap-held integers pay for allocation. Keeping up to four limbs inside the object
// and calling the mpn layer directly gets both: no allocation below 78 digits and GMP's loops
// above. Including this header costs about 0.4 s of compile; cpp_int alone costs 2.4 s.

namespace Mub {

// The limbs are handed to GMP's mpn routines as they are.
static_assert(std::is_same_v<mp_limb_t, std::uint64_t> && GMP_NUMB_BITS == 64);

namespace {

using Limb = mp_limb_t;
// Twice a limb, for the product of two limbs; __extension__ keeps -Wpedantic quiet about it.
__extension__ using Wide = unsigned __int128;

// A work buffer that stays on the stack for amounts of normal size (limbs for products and
// quotients, digit values for text).
template <class T, std::size_t kLocal>
class Scratch {
  public:
    explicit Scratch(std::size_t n) {
        if (n > kLocal) {
            heap_.resize(n);
            data_ = heap_.data();
        }
    }
    T* data() noexcept { return data_; }

  private:
    T local_[kLocal];
    std::vector<T> heap_;
    T* data_ = local_;
};

using LimbScratch = Scratch<Limb, 16>;
using DigitScratch = Scratch<unsigned char, 256>;

// Returns n without the zero limbs at the top.
mp_size_t normalized(const Limb* limbs, mp_size_t n) noexcept {
    while (n > 0 && limbs[n - 1] == 0)
        --n;
    return n;
}

void warnDivisionByZero() {
    // Broken design data divides by zero every frame; a handful of lines tells the story.
    constexpr int kReported = 5;
    static std::atomic<int> seen{0};
    const int count = ++seen;
    if (count < kReported) {
        engine::log().warn("an amount was divided by zero; the result is 0");
    } else if (count == kReported) {
        engine::log().warn("an amount was divided by zero; the result is 0 (not reported again)");
    }
}

}  // namespace

struct BigAmount::Backend {
    static Limb* limbs(BigAmount& a) noexcept { return a.capacity_ != 0 ? a.heap_ : a.small_; }
    static const Limb* limbs(const BigAmount& a) noexcept {
        return a.capacity_ != 0 ? a.heap_ : a.small_;
    }
    static mp_size_t length(const BigAmount& a) noexcept {
        return a.size_ < 0 ? -a.size_ : a.size_;
    }
    static mp_size_t capacity(const BigAmount& a) noexcept {
        return a.capacity_ != 0 ? a.capacity_ : kInlineLimbs;
    }

    // Makes room for n limbs; the first `keep` limbs survive a move to a larger block.
    static void reserve(BigAmount& a, mp_size_t n, mp_size_t keep) {
        if (n <= capacity(a)) return;
        // Amounts grow a limb at a time as income piles up, so leave some headroom.
        const mp_size_t grown = std::max(n, capacity(a) + capacity(a) / 2);
        Limb* fresh = new Limb[static_cast<std::size_t>(grown)];
        if (keep > 0) std::memcpy(fresh, limbs(a), static_cast<std::size_t>(keep) * sizeof(Limb));
        if (a.capacity_ != 0) delete[] a.heap_;
        a.heap_ = fresh;
        a.capacity_ = static_cast<std::int32_t>(grown);
    }

    // Sets the sign and length after the limbs were written; strips zero limbs at the top.
    static void setSize(BigAmount& a, mp_size_t n, bool negative) noexcept {
        n = normalized(limbs(a), n);
        a.size_ = static_cast<std::int32_t>(negative ? -n : n);
    }

    // Copies n limbs into `a` with the given sign.
    static void assign(BigAmount& a, const Limb* source, mp_size_t n, bool negative) {
        reserve(a, n, 0);
        if (n > 0) std::memmove(limbs(a), source, static_cast<std::size_t>(n) * sizeof(Limb));
        setSize(a, n, negative);
    }

    static void assign(BigAmount& a, mpz_srcptr z) {
        assign(a, mpz_limbs_read(z), static_cast<mp_size_t>(mpz_size(z)), mpz_sgn(z) < 0);
    }

    // Returns a read-only GMP view of the amount, for the rarely used queries.
    static mpz_srcptr view(const BigAmount& a, mpz_ptr holder) noexcept {
        return mpz_roinit_n(holder, limbs(a), a.size_);
    }

    // Compares the magnitudes of a and b.
    static int compareMagnitude(const BigAmount& a, const BigAmount& b) noexcept {
        const mp_size_t an = length(a);
        const mp_size_t bn = length(b);
        if (an != bn) return an < bn ? -1 : 1;
        return an == 0 ? 0 : mpn_cmp(limbs(a), limbs(b), an);
    }

    // r = a + b, or a - b with `subtract`; r may be a or b.
    static void addSigned(BigAmount& r, const BigAmount& a, const BigAmount& b, bool subtract) {
        const bool aNegative = a.size_ < 0;
        const bool bNegative = (b.size_ < 0) != subtract;
        if (b.size_ == 0) {
            if (&r != &a) r = a;
            return;
        }
        if (a.size_ == 0) {
            if (&r != &b) r = b;
            if (subtract) r.size_ = -r.size_;
            return;
        }
        // x is the operand that rules the result, y the other: for a sum any operand at
        // least as long (mpn_add wants that order), for a difference the larger magnitude,
        // whose sign the difference takes.
        const bool sameSign = aNegative == bNegative;
        const bool aFirst = sameSign ? length(a) >= length(b) : compareMagnitude(a, b) >= 0;
        const BigAmount& x = aFirst ? a : b;
        const BigAmount& y = aFirst ? b : a;
        const bool xNegative = aFirst ? aNegative : bNegative;
        const mp_size_t xn = length(x);
        const mp_size_t yn = length(y);
        if (xn == 1) {
            // Both fit one limb, as most amounts of the early game do: no loops, no calls.
            const Limb xv = limbs(x)[0];
            const Limb yv = limbs(y)[0];
            Limb* rp = limbs(r);
            mp_size_t n = 1;
            if (sameSign) {
                // Any storage holds two limbs, so a carry needs no growth.
                rp[1] = __builtin_add_overflow(xv, yv, &rp[0]) ? 1 : 0;
                n += static_cast<mp_size_t>(rp[1]);
            } else {
                rp[0] = xv - yv;
                n = rp[0] != 0 ? 1 : 0;
            }
            r.size_ = static_cast<std::int32_t>(xNegative ? -n : n);
            return;
        }
        // mpn routines work in place only when the result is the larger operand itself.
        if (&r == &y) {
            BigAmount result;
            addSigned(result, a, b, subtract);
            r = std::move(result);
            return;
        }
        reserve(r, xn, &r == &x ? xn : 0);
        Limb* rp = limbs(r);
        const Limb* xp = limbs(x);
        const Limb* yp = limbs(y);
        if (sameSign) {
            Limb carry = mpn_add_n(rp, xp, yp, yn);
            if (xn > yn) carry = mpn_add_1(rp + yn, xp + yn, xn - yn, carry);
            if (carry != 0) {
                reserve(r, xn + 1, xn);
                limbs(r)[xn] = carry;
            }
            setSize(r, xn + static_cast<mp_size_t>(carry), xNegative);
        } else {
            Limb borrow = mpn_sub_n(rp, xp, yp, yn);
            if (xn > yn) mpn_sub_1(rp + yn, xp + yn, xn - yn, borrow);
            setSize(r, xn, xNegative);
        }
    }

    // r = a × b; r may be a or b.
    static void multiply(BigAmount& r, const BigAmount& a, const BigAmount& b) {
        if (a.size_ == 0 || b.size_ == 0) {
            r.size_ = 0;
            return;
        }
        const bool negative = (a.size_ < 0) != (b.size_ < 0);
        const bool aLonger = length(a) >= length(b);
        const BigAmount& x = aLonger ? a : b;
        const BigAmount& y = aLonger ? b : a;
        const mp_size_t xn = length(x);
        const mp_size_t yn = length(y);
        if (xn == 1) {
            // Both fit one limb: a single hardware multiply.
            const Wide product = static_cast<Wide>(limbs(x)[0]) * limbs(y)[0];
            Limb* rp = limbs(r);
            rp[0] = static_cast<Limb>(product);
            rp[1] = static_cast<Limb>(product >> 64);
            setSize(r, 2, negative);
            return;
        }
        if (yn == 1) {
            // The common case, an amount times a count or a factor; mpn_mul_1 works in place.
            const Limb factor = limbs(y)[0];
            if (&r == &y) {
                BigAmount result;
                multiply(result, a, b);
                r = std::move(result);
                return;
            }
            reserve(r, xn, &r == &x ? xn : 0);
            const Limb carry = mpn_mul_1(limbs(r), limbs(x), xn, factor);
            if (carry != 0) {
                reserve(r, xn + 1, xn);
                limbs(r)[xn] = carry;
            }
            setSize(r, xn + (carry != 0 ? 1 : 0), negative);
            return;
        }
        // mpn_mul wants room for xn + yn limbs and no overlap with its operands.
        if (&r != &a && &r != &b) {
            reserve(r, xn + yn, 0);
            mpn_mul(limbs(r), limbs(x), xn, limbs(y), yn);
            setSize(r, xn + yn, negative);
            return;
        }
        LimbScratch product(static_cast<std::size_t>(xn + yn));
        mpn_mul(product.data(), limbs(x), xn, limbs(y), yn);
        assign(r, product.data(), xn + yn, negative);
    }

    // Divides n by d (not 0), truncating; writes the quotient to q and the remainder to rem
    // when given (not both to one object). q and rem may be n or d.
    static void divide(const BigAmount& n, const BigAmount& d, BigAmount* q, BigAmount* rem) {
        const bool nNegative = n.size_ < 0;
        const bool qNegative = nNegative != (d.size_ < 0);
        if (compareMagnitude(n, d) < 0) {
            if (rem != nullptr && rem != &n) *rem = n;
            if (q != nullptr) q->size_ = 0;
            return;
        }
        const mp_size_t nn = length(n);
        const mp_size_t dn = length(d);
        if (dn == 1) {
            // A percentage or a count: one-limb division, in place when q is n.
            const Limb divisor = limbs(d)[0];
            if (nn == 1) {
                const Limb value = limbs(n)[0];
                if (q != nullptr) {
                    limbs(*q)[0] = value / divisor;
                    setSize(*q, 1, qNegative);
                }
                if (rem != nullptr) {
                    limbs(*rem)[0] = value % divisor;
                    setSize(*rem, 1, nNegative);
                }
                return;
            }
            Limb left = 0;
            if (q == nullptr) {
                left = mpn_mod_1(limbs(n), nn, divisor);
            } else {
                reserve(*q, nn, q == &n ? nn : 0);
                left = mpn_divrem_1(limbs(*q), 0, limbs(n), nn, divisor);
                setSize(*q, nn, qNegative);
            }
            if (rem != nullptr) {
                // Every storage holds at least one limb.
                limbs(*rem)[0] = left;
                setSize(*rem, 1, nNegative);
            }
            return;
        }
        const mp_size_t qn = nn - dn + 1;
        LimbScratch quotient(static_cast<std::size_t>(qn));
        LimbScratch remainder(static_cast<std::size_t>(dn));
        mpn_tdiv_qr(quotient.data(), remainder.data(), 0, limbs(n), nn, limbs(d), dn);
        // Both results come from scratch, so writing them may overwrite n or d freely.
        if (rem != nullptr) assign(*rem, remainder.data(), dn, nNegative);
        if (q != nullptr) assign(*q, quotient.data(), qn, qNegative);
    }
};

using B = BigAmount::Backend;

BigAmount::BigAmount(std::string_view text) : BigAmount() {
    if (auto parsed = parse(text)) *this = std::move(*parsed);
}

BigAmount::BigAmount(const BigAmount& other) : BigAmount() {
    B::assign(*this, B::limbs(other), B::length(other), other.size_ < 0);
}

BigAmount& BigAmount::operator=(const BigAmount& other) {
    if (this != &other) B::assign(*this, B::limbs(other), B::length(other), other.size_ < 0);
    return *this;
}

std::optional<BigAmount> BigAmount::parse(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // mpn_set_str wants digit values, not characters, and a non-zero leading digit.
    const auto firstNonZero = text.find_first_not_of('0');
    if (firstNonZero == std::string_view::npos) return BigAmount();
    text.remove_prefix(firstNonZero);
    DigitScratch values(text.size());
    std::transform(text.begin(), text.end(), values.data(),
                   [](char c) { return static_cast<unsigned char>(c - '0'); });
    // A decimal digit carries log2(10) < 3.33 bits; mpn_set_str wants one limb to spare.
    const auto limbsNeeded = static_cast<mp_size_t>(text.size() * 10 / 3 / GMP_NUMB_BITS + 2);
    BigAmount result;
    B::reserve(result, limbsNeeded, 0);
    const mp_size_t n = mpn_set_str(B::limbs(result), values.data(), text.size(), 10);
    B::setSize(result, n, negative);
    return result;
}

BigAmount BigAmount::fromDouble(double value) {
    BigAmount result;
    if (!std::isfinite(value)) return result;
    mpz_t z;
    mpz_init_set_d(z, value);
    B::assign(result, z);
    mpz_clear(z);
    return result;
}

BigAmount BigAmount::pow10(unsigned exponent) {
    BigAmount result;
    mpz_t z;
    mpz_init(z);
    mpz_ui_pow_ui(z, 10, exponent);
    B::assign(result, z);
    mpz_clear(z);
    return result;
}

std::int32_t BigAmount::wholePercent(float factor) {
    const float percent = factor * 100.0f;
    if (std::isnan(percent)) return 0;
    // 2^31 is exact in a float; anything at or above it no longer fits.
    if (percent >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (percent <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(percent);
}

std::string BigAmount::toString() const {
    const mp_size_t n = B::length(*this);
    if (n == 0) return "0";
    // mpn_get_str consumes its input, and wants room for every digit the limbs could hold.
    LimbScratch work(static_cast<std::size_t>(n));
    std::memcpy(work.data(), B::limbs(*this), static_cast<std::size_t>(n) * sizeof(Limb));
    DigitScratch values(static_cast<std::size_t>(n) * 20 + 1);
    const std::size_t count = mpn_get_str(values.data(), 10, work.data(), n);
    std::size_t first = 0;
    while (first + 1 < count && values.data()[first] == 0)
        ++first;
    std::string text;
    text.reserve(count - first + 1);
    if (size_ < 0) text.push_back('-');
    for (std::size_t i = first; i < count; ++i)
        text.push_back(static_cast<char>('0' + values.data()[i]));
    return text;
}

double BigAmount::toDouble() const {
    mpz_t holder;
    mpz_srcptr z = B::view(*this, holder);
    // mpz_get_d is only defined inside the range of a double.
    if (mpz_sizeinbase(z, 2) >
        static_cast<std::size_t>(std::numeric_limits<double>::max_exponent)) {
        return size_ < 0 ? -std::numeric_limits<double>::infinity()
                         : std::numeric_limits<double>::infinity();
    }
    return mpz_get_d(z);
}

std::int64_t BigAmount::toInt64Clamped() const {
    constexpr std::uint64_t kMaxMagnitude = std::numeric_limits<std::int64_t>::max();
    if (size_ == 0) return 0;
    const std::uint64_t magnitude = B::limbs(*this)[0];
    if (size_ == 1 && magnitude <= kMaxMagnitude) return static_cast<std::int64_t>(magnitude);
    if (size_ == -1 && magnitude <= kMaxMagnitude) return -static_cast<std::int64_t>(magnitude);
    return size_ < 0 ? std::numeric_limits<std::int64_t>::min()
                     : std::numeric_limits<std::int64_t>::max();
}

std::size_t BigAmount::digitCount() const {
    const std::size_t digits = toString().size();
    return size_ < 0 ? digits - 1 : digits;
}

BigAmount BigAmount::abs() const {
    BigAmount result(*this);
    if (result.size_ < 0) result.size_ = -result.size_;
    return result;
}

BigAmount BigAmount::mulDiv(std::int64_t mul, std::int64_t div) const {
    if (div == 0) {
        warnDivisionByZero();
        return BigAmount();
    }
    BigAmount result = *this * BigAmount(mul);
    B::divide(result, BigAmount(div), &result, nullptr);
    return result;
}

BigAmount BigAmount::mulPercent(float factor) const {
    return mulDiv(wholePercent(factor), 100);
}

BigAmount& BigAmount::operator+=(const BigAmount& rhs) {
    B::addSigned(*this, *this, rhs, false);
    return *this;
}

BigAmount& BigAmount::operator-=(const BigAmount& rhs) {
    B::addSigned(*this, *this, rhs, true);
    return *this;
}

BigAmount& BigAmount::operator*=(const BigAmount& rhs) {
    B::multiply(*this, *this, rhs);
    return *this;
}

BigAmount& BigAmount::operator/=(const BigAmount& rhs) {
    if (rhs.size_ == 0) {
        warnDivisionByZero();
        size_ = 0;
    } else {
        B::divide(*this, rhs, this, nullptr);
    }
    return *this;
}

BigAmount& BigAmount::operator%=(const BigAmount& rhs) {
    if (rhs.size_ == 0) {
        warnDivisionByZero();
        size_ = 0;
    } else {
        B::divide(*this, rhs, nullptr, this);
    }
    return *this;
}

BigAmount BigAmount::operator-() const {
    BigAmount result(*this);
    result.size_ = -result.size_;
    return result;
}

BigAmount operator+(const BigAmount& lhs, const BigAmount& rhs) {
    BigAmount result;
    B::addSigned(result, lhs, rhs, false);
    return result;
}

BigAmount operator-(const BigAmount& lhs, const BigAmount& rhs) {
    BigAmount result;
    B::addSigned(result, lhs, rhs, true);
    return result;
}

BigAmount operator*(const BigAmount& lhs, const BigAmount& rhs) {
    BigAmount result;
    B::multiply(result, lhs, rhs);
    return result;
}

BigAmount operator/(const BigAmount& lhs, const BigAmount& rhs) {
    BigAmount result;
    if (rhs.size_ == 0) {
        warnDivisionByZero();
    } else {
        B::divide(lhs, rhs, &result, nullptr);
    }
    return result;
}

BigAmount operator%(const BigAmount& lhs, const BigAmount& rhs) {
    BigAmount result;
    if (rhs.size_ == 0) {
        warnDivisionByZero();
    } else {
        B::divide(lhs, rhs, nullptr, &result);
    }
    return result;
}

BigAmount operator+(BigAmount&& lhs, const BigAmount& rhs) {
    return std::move(lhs += rhs);
}
BigAmount operator-(BigAmount&& lhs, const BigAmount& rhs) {
    return std::move(lhs -= rhs);
}
BigAmount operator*(BigAmount&& lhs, const BigAmount& rhs) {
    return std::move(lhs *= rhs);
}
BigAmount operator/(BigAmount&& lhs, const BigAmount& rhs) {
    return std::move(lhs /= rhs);
}
BigAmount operator%(BigAmount&& lhs, const BigAmount& rhs) {
    return std::move(lhs %= rhs);
}

std::strong_ordering operator<=>(const BigAmount& lhs, const BigAmount& rhs) noexcept {
    if (lhs.size_ != rhs.size_) return lhs.size_ <=> rhs.size_;
    // Same sign and length: the magnitudes decide, the other way round for negatives.
    const int magnitude = B::compareMagnitude(lhs, rhs);
    return (lhs.size_ < 0 ? -magnitude : magnitude) <=> 0;
}

bool operator==(const BigAmount& lhs, const BigAmount& rhs) noexcept {
    return lhs.size_ == rhs.size_ && B::compareMagnitude(lhs, rhs) == 0;
}

std::ostream& operator<<(std::ostream& out, const BigAmount& amount) {
    return out << amount.toString();
}

}  // namespace Mub
