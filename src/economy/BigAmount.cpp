#include "economy/BigAmount.hpp"

#include <gmp.h>

#include <cmath>
#include <limits>
#include <new>
#include <ostream>

#include "engine/log/Log.hpp"

namespace Mub {

// The backend is GMP's mpz_t, held inside the amount itself.
static_assert(sizeof(__mpz_struct) <= 32 && alignof(__mpz_struct) <= 16);
// mpz_*_si take a long; amounts come in as int64, which must fit it unchanged.
static_assert(sizeof(long) == sizeof(std::int64_t));

struct BigAmount::Backend {
    static mpz_ptr z(BigAmount& amount) noexcept {
        return std::launder(reinterpret_cast<mpz_ptr>(amount.storage_));
    }
    static mpz_srcptr z(const BigAmount& amount) noexcept {
        return std::launder(reinterpret_cast<const __mpz_struct*>(amount.storage_));
    }
};

namespace {

mpz_ptr z(BigAmount& amount) noexcept {
    return BigAmount::Backend::z(amount);
}
mpz_srcptr z(const BigAmount& amount) noexcept {
    return BigAmount::Backend::z(amount);
}

void warnDivisionByZero() {
    engine::log().warn("an amount was divided by zero; the result is 0");
}

bool isAsciiDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

}  // namespace

BigAmount::BigAmount() noexcept {
    // Placement-new of the plain struct starts its lifetime; mpz_init then fills it in.
    // Since GMP 6.2 mpz_init allocates nothing, so a zero amount is free to make.
    mpz_init(new (storage_) __mpz_struct);
}

BigAmount::BigAmount(std::string_view text) : BigAmount() {
    if (auto parsed = parse(text)) *this = std::move(*parsed);
}

BigAmount::BigAmount(const BigAmount& other) {
    mpz_init_set(new (storage_) __mpz_struct, z(other));
}

BigAmount::BigAmount(BigAmount&& other) noexcept : BigAmount() {
    mpz_swap(z(*this), z(other));
}

BigAmount& BigAmount::operator=(const BigAmount& other) {
    mpz_set(z(*this), z(other));
    return *this;
}

BigAmount& BigAmount::operator=(BigAmount&& other) noexcept {
    if (this != &other) {
        mpz_swap(z(*this), z(other));
        mpz_set_ui(z(other), 0);
    }
    return *this;
}

BigAmount::~BigAmount() {
    mpz_clear(z(*this));
}

void BigAmount::assignSigned(std::int64_t value) {
    mpz_set_si(z(*this), value);
}

void BigAmount::assignUnsigned(std::uint64_t value) {
    mpz_set_ui(z(*this), value);
}

std::optional<BigAmount> BigAmount::parse(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (!isAsciiDigit(c)) return std::nullopt;
    }
    // mpz_set_str would also skip inner white space, which is why the digits are checked
    // above; it needs a terminated string.
    std::string digits(text);
    BigAmount result;
    if (mpz_set_str(z(result), digits.c_str(), 10) != 0) return std::nullopt;
    if (negative) mpz_neg(z(result), z(result));
    return result;
}

BigAmount BigAmount::fromDouble(double value) {
    BigAmount result;
    if (std::isfinite(value)) mpz_set_d(z(result), value);
    return result;
}

BigAmount BigAmount::pow10(unsigned exponent) {
    BigAmount result;
    mpz_ui_pow_ui(z(result), 10, exponent);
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
    // mpz_sizeinbase may count one digit too many; room for the sign and the terminator too.
    std::string text(mpz_sizeinbase(z(*this), 10) + 2, '\0');
    mpz_get_str(text.data(), 10, z(*this));
    text.resize(std::char_traits<char>::length(text.data()));
    return text;
}

double BigAmount::toDouble() const {
    // mpz_get_d is only defined inside the range of a double.
    if (mpz_sizeinbase(z(*this), 2) >
        static_cast<std::size_t>(std::numeric_limits<double>::max_exponent)) {
        return sign() < 0 ? -std::numeric_limits<double>::infinity()
                          : std::numeric_limits<double>::infinity();
    }
    return mpz_get_d(z(*this));
}

std::int64_t BigAmount::toInt64Clamped() const {
    if (mpz_fits_slong_p(z(*this))) return mpz_get_si(z(*this));
    return sign() < 0 ? std::numeric_limits<std::int64_t>::min()
                      : std::numeric_limits<std::int64_t>::max();
}

bool BigAmount::isZero() const noexcept {
    return mpz_sgn(z(*this)) == 0;
}

int BigAmount::sign() const noexcept {
    return mpz_sgn(z(*this));
}

std::size_t BigAmount::digitCount() const {
    std::size_t digits = toString().size();
    return sign() < 0 ? digits - 1 : digits;
}

BigAmount BigAmount::abs() const {
    BigAmount result;
    mpz_abs(z(result), z(*this));
    return result;
}

BigAmount BigAmount::mulDiv(std::int64_t mul, std::int64_t div) const {
    BigAmount result;
    if (div == 0) {
        warnDivisionByZero();
        return result;
    }
    mpz_mul_si(z(result), z(*this), mul);
    // The magnitude of INT64_MIN does not fit an int64, so it is taken in unsigned arithmetic.
    const std::uint64_t magnitude =
        div < 0 ? 0 - static_cast<std::uint64_t>(div) : static_cast<std::uint64_t>(div);
    mpz_tdiv_q_ui(z(result), z(result), magnitude);
    if (div < 0) mpz_neg(z(result), z(result));
    return result;
}

BigAmount BigAmount::mulPercent(float factor) const {
    return mulDiv(wholePercent(factor), 100);
}

BigAmount& BigAmount::operator+=(const BigAmount& rhs) {
    mpz_add(z(*this), z(*this), z(rhs));
    return *this;
}

BigAmount& BigAmount::operator-=(const BigAmount& rhs) {
    mpz_sub(z(*this), z(*this), z(rhs));
    return *this;
}

BigAmount& BigAmount::operator*=(const BigAmount& rhs) {
    mpz_mul(z(*this), z(*this), z(rhs));
    return *this;
}

BigAmount& BigAmount::operator/=(const BigAmount& rhs) {
    if (rhs.isZero()) {
        warnDivisionByZero();
        mpz_set_ui(z(*this), 0);
    } else {
        mpz_tdiv_q(z(*this), z(*this), z(rhs));
    }
    return *this;
}

BigAmount& BigAmount::operator%=(const BigAmount& rhs) {
    if (rhs.isZero()) {
        warnDivisionByZero();
        mpz_set_ui(z(*this), 0);
    } else {
        mpz_tdiv_r(z(*this), z(*this), z(rhs));
    }
    return *this;
}

BigAmount BigAmount::operator-() const {
    BigAmount result;
    mpz_neg(z(result), z(*this));
    return result;
}

BigAmount operator+(const BigAmount& lhs, const BigAmount& rhs) {
    BigAmount result;
    mpz_add(z(result), z(lhs), z(rhs));
    return result;
}

BigAmount operator-(const BigAmount& lhs, const BigAmount& rhs) {
    BigAmount result;
    mpz_sub(z(result), z(lhs), z(rhs));
    return result;
}

BigAmount operator*(const BigAmount& lhs, const BigAmount& rhs) {
    BigAmount result;
    mpz_mul(z(result), z(lhs), z(rhs));
    return result;
}

BigAmount operator/(const BigAmount& lhs, const BigAmount& rhs) {
    BigAmount result(lhs);
    result /= rhs;
    return result;
}

BigAmount operator%(const BigAmount& lhs, const BigAmount& rhs) {
    BigAmount result(lhs);
    result %= rhs;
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
    return mpz_cmp(z(lhs), z(rhs)) <=> 0;
}

bool operator==(const BigAmount& lhs, const BigAmount& rhs) noexcept {
    return mpz_cmp(z(lhs), z(rhs)) == 0;
}

std::ostream& operator<<(std::ostream& out, const BigAmount& amount) {
    return out << amount.toString();
}

}  // namespace Mub
