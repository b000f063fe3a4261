#pragma once

// Text to number and back for amounts and settings. Everything is read and written in the
// invariant culture ("." as the decimal point), whatever the device's language, so a save made
// on one phone reads the same on another.
//
// Failure behaviour: nothing throws. Text that is not a number of the asked kind reads as 0.

#include <cstdint>
#include <string>
#include <string_view>

namespace Mub {
class BigAmount;
}

namespace KepaEngine::Tools {

class StringUtils {
  public:
    // Returns the amount in plain decimal digits, "-" first when negative, no separators.
    static std::string toString(const Mub::BigAmount& value);

    // Returns the amount written in `text`, short forms included (`objExtend::clearDot` first);
    // 0 when the text is not an amount.
    static Mub::BigAmount toBigInt(std::string_view text);

    // Returns `text` read as a 32-bit integer: optional spaces around, an optional sign,
    // digits; 0 when it is anything else or does not fit 32 bits.
    static std::int32_t toInt(std::string_view text);

    // Returns `text` read as a double: optional spaces around, an optional sign, digits with
    // "," group separators allowed, an optional "." fraction and exponent ("1,234.5e3");
    // 0 when it is anything else, infinite or not a number.
    static double toDouble(std::string_view text);

    // Returns `text` with every white-space character (space, tab, line breaks) removed.
    static std::string clearWhiteSpace(std::string_view text);
};

}  // namespace KepaEngine::Tools
