#pragma once

// Amounts in the short form that designers write and players read: "1.5K", "12.35M", "2aa".
//
// Magnitude suffixes, shared by reading (`clearDot`) and writing (`ToKMBTA`):
//   "K" 10^3, "M" 10^6, "B" 10^9, "T" 10^12, then "a" + a letter: "aa" 10^15, "ab" 10^18, ...
//   "ao" 10^57 — the letter at position p (from 0 for "a") stands for 10^(15 + 3p).
//
// Past "ao" (amounts of 61 digits and more) the display keeps counting in the same way, so a
// player who knows "aa" < "ab" can still order any two amounts:
//   "ap" 10^60, "aq" 10^63, ... "az" 10^90, then "ba" 10^93, "bb" 10^96, ... "zz" 10^2040,
//   then three letters "aaa", "aab", ... and so on: the n-th group of a thousand past 10^12
//   is written as the n-th word, shortest words first, each length in alphabetical order.
// `clearDot` reads "a" + any letter of "a" to "z" back, so every display up to "az" (91 digits)
// reads back as the amount it came from; longer codes are for display only.
//
// Failure behaviour: nothing here throws or reads out of bounds. Text that is not an amount
// comes out of `clearDot` as something `StringUtils::toBigInt` reads as 0, and `ToKMBTA` shows
// it as "0". `isAmountText` tells a designer's typo from a real amount before that happens.

#include <cstddef>
#include <string>
#include <string_view>

namespace Mub {
class BigAmount;
}

namespace KepaEngine::Tools {

class objExtend {
  public:
    // Returns the text as plain digits: spaces removed, the suffix expanded into zeros, the
    // point dropped with the zeros its decimals replace ("1.25K" -> "1250", "1 234" -> "1234").
    // Text without a suffix only loses its points ("12.5" -> "125"), as designers' data has it.
    static std::string clearDot(std::string_view text);

    // Returns the amount in short display form: plain up to 3 digits, then K with at most 1
    // decimal, M and B with at most 2, T with at most 3, and from 16 digits a whole number
    // with "," groups and a two-letter suffix ("1.3K", "12.346T", "1,000aa"). Rounding is half
    // away from zero. Accepts short-form input ("1.5M" -> "1.5M"); text that is not an amount
    // shows as "0".
    static std::string ToKMBTA(std::string_view numstr);
    // Returns the short display form of an amount, as the text overload does.
    static std::string ToKMBTA(const Mub::BigAmount& value);

    // Returns true when `text` (spaces aside) is a whole number with an optional "-", or such a
    // number with a suffix and at most as many decimals as the suffix has zeros ("1.5K",
    // "2aa", "1.125ab"); false for "", "abc", "1.2.3K", "12.5", "1.2345K", "2az!"...
    static bool isAmountText(std::string_view text);

    // Returns the suffix for the n-th group of a thousand beyond 10^12 (0 -> "aa", 14 -> "ao",
    // 15 -> "ap", 26 -> "ba", 676 -> "aaa").
    static std::string letterSuffix(std::size_t index);
};

}  // namespace KepaEngine::Tools
