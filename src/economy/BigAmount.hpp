#pragma once

// An amount of coins, crystals, a price, an income or a quantity: a signed integer of any size.
// Idle-game amounts outgrow 64 bits within hours of play and reach sixty digits, so every
// amount the economy touches is one of these; records keep them as plain decimal text.
//
// Contract, in short:
//  - Value type: copies are deep and independent; a moved-from amount is 0.
//  - Division (/ and %) truncates toward zero, as everywhere in the economy: -7 / 2 is -3 and
//    -7 % 2 is -1 (the remainder takes the sign of the dividend).
//  - Division or remainder by zero never crashes: it yields 0 and writes a warning to the
//    log (the first few times only). A zero divisor only comes from broken design data, and 0 is
//    the amount that does the least harm downstream (nothing is granted).
//  - Nothing here throws for bad input. `parse` answers nothing for text that is not a whole
//    decimal number; the text constructor answers 0 for it.
//  - Plain digits only. Catalogue text in the short form ("1.5K", "2aa") goes through
//    `StringUtils::toBigInt`, which expands it first.
//
// The arithmetic (GMP's low-level limb routines) lives in BigAmount.cpp alone; this header
// stays cheap to include.

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Mub {

// The built-in integers an amount converts from implicitly (bool is not an amount).
template <class T>
concept AmountInteger =
    std::integral<T> && !std::same_as<T, bool> && sizeof(T) <= sizeof(std::uint64_t);

class BigAmount {
  public:
    // Makes the amount 0.
    BigAmount() noexcept : size_(0), capacity_(0) {}
    // Makes the amount equal to any built-in integer, so `amount * 3` and `amount > 0` read
    // naturally.
    template <AmountInteger T>
    BigAmount(T value) noexcept : BigAmount() {  // NOLINT(google-explicit-constructor)
        if (value == 0) return;
        if constexpr (std::is_signed_v<T>) {
            if (value < 0) {
                // In unsigned arithmetic, so the most negative value keeps its magnitude.
                small_[0] = 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
                size_ = -1;
                return;
            }
        }
        small_[0] = static_cast<std::uint64_t>(value);
        size_ = 1;
    }
    // Parses `text` as `parse` does, leniently: text that is not a number gives 0.
    explicit BigAmount(std::string_view text);

    BigAmount(const BigAmount& other);
    // Takes over the other's storage: a heap block changes hands, inline limbs are copied.
    BigAmount(BigAmount&& other) noexcept : size_(other.size_), capacity_(other.capacity_) {
        // The union is copied as bytes whichever member is live; a fixed-size copy is a few
        // moves, cheaper than counting limbs.
        std::memcpy(small_, other.small_, sizeof(small_));
        other.size_ = 0;
        other.capacity_ = 0;
    }
    BigAmount& operator=(const BigAmount& other);
    BigAmount& operator=(BigAmount&& other) noexcept {
        if (this == &other) return *this;
        if (capacity_ != 0 && other.capacity_ == 0) {
            // A heap block of ours outgrows any inline value; keep it for later growth.
            std::memcpy(heap_, other.small_, sizeof(small_));
            size_ = other.size_;
        } else {
            if (capacity_ != 0) delete[] heap_;
            std::memcpy(small_, other.small_, sizeof(small_));
            size_ = other.size_;
            capacity_ = other.capacity_;
            other.capacity_ = 0;
        }
        other.size_ = 0;
        return *this;
    }
    ~BigAmount() {
        if (capacity_ != 0) delete[] heap_;
    }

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
    bool isZero() const noexcept { return size_ == 0; }
    // Returns -1, 0 or 1 after the sign of the amount.
    int sign() const noexcept { return (size_ > 0) - (size_ < 0); }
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

    // The arithmetic on the limbs below; complete in BigAmount.cpp only.
    struct Backend;

  private:
    // Four 64-bit limbs hold 77 decimal digits: every amount of a normal game lives inside
    // the object and costs no allocation. Larger ones move to the heap.
    static constexpr int kInlineLimbs = 4;

    // Limbs in use, least significant first; negative for a negative amount (|size_| limbs).
    // The most significant limb in use is never 0, so 0 is size_ == 0.
    std::int32_t size_;
    // 0 while the limbs are in small_; otherwise the length of the heap_ array.
    std::int32_t capacity_;
    union {
        std::uint64_t small_[kInlineLimbs];
        std::uint64_t* heap_;
    };
};

}  // namespace Mub
