#pragma once

// An amount of coins, crystals, a price, an income or a quantity: a signed integer of any size.
// Idle-game amounts outgrow 64 bits within hours of play and reach sixty digits, so every
// amount the economy touches is one of these; records keep them as plain decimal text.
//
// Contract, in short:
//  - Value type: copies are deep and independent; a moved-from amount is 0.
//  - Division (/ and %) truncates toward zero, as everywhere in the economy: -7 / 2 is -3 and
//    -7 % 2 is -1 (the remainder takes the sign of the dividend).
//  - Division or remainder by zero never crashes: it yields 0 and writes one warning to the
//    log. A zero divisor only comes from broken design data, and 0 is the amount that does
//    the least harm downstream (nothing is granted).
//  - Nothing here throws for bad input. `parse` answers nothing for text that is not a whole
//    decimal number; the text constructor answers 0 for it.
//  - Plain digits only. Catalogue text in the short form ("1.5K", "2aa") goes through
//    `StringUtils::toBigInt`, which expands it first.
//
// The arithmetic backend lives in BigAmount.cpp alone; this header stays cheap to include.

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Mub {

class BigAmount {
  public:
    // Makes the amount 0.
    BigAmount() noexcept;
    // Makes the amount equal to any built-in integer, so `amount * 3` and `amount > 0` read
    // naturally.
    template <std::integral T>
    requires(!std::same_as<T, bool>) BigAmount(T value)
        : BigAmount() {  // NOLINT(google-explicit-constructor)
        if constexpr (std::is_signed_v<T>) {
            assignSigned(static_cast<std::int64_t>(value));
        } else {
            assignUnsigned(static_cast<std::uint64_t>(value));
        }
    }
    // Parses `text` as `parse` does, leniently: text that is not a number gives 0.
    explicit BigAmount(std::string_view text);

    BigAmount(const BigAmount& other);
    BigAmount(BigAmount&& other) noexcept;
    BigAmount& operator=(const BigAmount& other);
    BigAmount& operator=(BigAmount&& other) noexcept;
    ~BigAmount();

    // Parses a whole decimal number: an optional "+" or "-", then one or more ASCII digits,
    // nothing else (no spaces, separators, points or suffixes); returns nothing otherwise.
    static std::optional<BigAmount> parse(std::string_view text);
    // Returns `value` truncated toward zero; NaN and infinities give 0.
    static BigAmount fromDouble(double value);
    // Returns 10 to the power `exponent`.
    static BigAmount pow10(unsigned exponent);
    // Returns `factor` × 100 computed in single precision and truncated to a 32-bit integer,
    // saturating at the int32 limits (NaN gives 0): how the economy turns a bonus or discount
    // fraction into whole percent, so 1 - 0.6f gives 39, not 40.
    static std::int32_t wholePercent(float factor);

    // Returns the amount in plain decimal digits, with a leading "-" when negative.
    std::string toString() const;
    // Returns the nearest double or one next to it; +-infinity beyond the range of a double.
    double toDouble() const;
    // Returns the amount as a 64-bit integer, saturated at the int64 limits.
    std::int64_t toInt64Clamped() const;
    // Returns true when the amount is 0.
    bool isZero() const noexcept;
    // Returns -1, 0 or 1 after the sign of the amount.
    int sign() const noexcept;
    // Returns the number of decimal digits of the magnitude (1 for 0; the sign not counted).
    std::size_t digitCount() const;
    // Returns the magnitude of the amount.
    BigAmount abs() const;
    // Returns this × `mul` ÷ `div`, the division truncating; `div` 0 gives 0 and a warning.
    BigAmount mulDiv(std::int64_t mul, std::int64_t div) const;
    // Returns this × wholePercent(`factor`) ÷ 100, truncating: a price after a (1 - discount)
    // factor, an amount after a (1 + bonus) factor.
    BigAmount mulPercent(float factor) const;

    BigAmount& operator+=(const BigAmount& rhs);
    BigAmount& operator-=(const BigAmount& rhs);
    BigAmount& operator*=(const BigAmount& rhs);
    // Divides, truncating toward zero; by 0 the amount becomes 0 (with a warning).
    BigAmount& operator/=(const BigAmount& rhs);
    // Keeps the remainder of a truncating division (sign of the dividend); by 0 it becomes 0.
    BigAmount& operator%=(const BigAmount& rhs);
    // Returns the amount with its sign flipped.
    BigAmount operator-() const;

    friend BigAmount operator+(const BigAmount& lhs, const BigAmount& rhs);
    friend BigAmount operator-(const BigAmount& lhs, const BigAmount& rhs);
    friend BigAmount operator*(const BigAmount& lhs, const BigAmount& rhs);
    friend BigAmount operator/(const BigAmount& lhs, const BigAmount& rhs);
    friend BigAmount operator%(const BigAmount& lhs, const BigAmount& rhs);
    // Reuse the storage of a temporary left operand, so chains like a * b / 100 allocate once.
    friend BigAmount operator+(BigAmount&& lhs, const BigAmount& rhs);
    friend BigAmount operator-(BigAmount&& lhs, const BigAmount& rhs);
    friend BigAmount operator*(BigAmount&& lhs, const BigAmount& rhs);
    friend BigAmount operator/(BigAmount&& lhs, const BigAmount& rhs);
    friend BigAmount operator%(BigAmount&& lhs, const BigAmount& rhs);

    friend std::strong_ordering operator<=>(const BigAmount& lhs, const BigAmount& rhs) noexcept;
    friend bool operator==(const BigAmount& lhs, const BigAmount& rhs) noexcept;

    // Writes the amount in plain decimal digits.
    friend std::ostream& operator<<(std::ostream& out, const BigAmount& amount);

      // Reaches the backend's integer inside an amount; complete in BigAmount.cpp only.
    struct Backend;

private:
    void assignSigned(std::int64_t value);
    void assignUnsigned(std::uint64_t value);

    // Room for the backend's integer, constructed in place by BigAmount.cpp, so no header of
    // the backend leaks here and an amount costs no extra allocation of its own.
    alignas(16) std::byte storage_[32];
};

}  // namespace Mub
