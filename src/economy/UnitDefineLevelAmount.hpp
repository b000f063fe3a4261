#pragma once

// Reading amount text of catalogue values: the short form a designer writes ("1.5K", "2aa")
// expanded to digits and parsed. Level-defined values, prices and catalogue checks all read
// amounts through these, so a value the validator accepts is exactly a value the game reads.

#include <optional>
#include <string>
#include <string_view>

#include "economy/BigAmount.hpp"

namespace Mub {

// Returns `text` (short form allowed) as an amount, or nothing when it is not one.
std::optional<BigAmount> parseAmountText(std::string_view text);
// Returns `text` (short form allowed) as an amount; text that is not one gives 0.
BigAmount amountFromText(std::string_view text);
// Returns `text` expanded to plain digits as the game reads it (short forms written out).
std::string amountTextDigits(std::string_view text);
// Returns the short display of an amount ("1.3K").
std::string amountShortText(std::string_view text);

}  // namespace Mub
