/*
 * Reads numbers and amounts from text and writes amounts back, independent of the device's locale.
 * The integer and double readers work alike: trim, drop what from_chars does not accept, then
 * require it to consume everything that remains. Amounts are left to BigAmount, after objExtend
 * has dealt with their short forms. The functions share no state and can be called in any order.
 */
#include "economy/StringUtils.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "economy/BigAmount.hpp"
#include "economy/objExtend.hpp"

namespace KepaEngine::Tools {

namespace {

// A fixed ASCII list, because std::isspace depends on the locale and is undefined for negative
// char values.
bool isWhiteSpace(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The result points into the caller's buffer, so it is valid only as long as that text; all-blank
// text gives an empty view.
std::string_view trimmed(std::string_view text) noexcept {
    while (!text.empty() && isWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::string StringUtils::toString(const Mub::BigAmount& value) {
    return value.toString();
}

Mub::BigAmount StringUtils::toBigInt(std::string_view text) {
    return Mub::BigAmount::parse(objExtend::clearDot(text)).value_or(Mub::BigAmount());
}

std::int32_t StringUtils::toInt(std::string_view text) {
    text = trimmed(text);
    // from_chars takes a "-" but not a "+".
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text, "12a" and 2147483648 all end here as 0, so a caller cannot tell them from a real
    // "0".
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

double StringUtils::toDouble(std::string_view text) {
    text = trimmed(text);
    std::string plain;
    plain.reserve(text.size());
    for (char c : text) {
        // Commas are dropped wherever they stand, without checking groups of three: "1,2,3" reads
        // as 123.
        if (c != ',') plain.push_back(c);
    }
    // This view looks into `plain`, which must stay unchanged until parsing is done.
    std::string_view number = plain;
    if (number.size() > 1 && number.front() == '+' && number[1] != '-') number.remove_prefix(1);
    if (number.empty()) return 0.0;
    // Only digits, a point, an exponent and signs are read: no "inf" or "nan", no hex.
    const bool plainNumber = std::all_of(number.begin(), number.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+';
    });
    if (!plainNumber) return 0.0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                              std::chars_format::general);
    // The character filter still lets through malformed text such as "1.2.3", where parsing stops
    // at the second point, and "1e999", which is out of range.
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
        return 0.0;
    }
    return value;
}

std::string StringUtils::clearWhiteSpace(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (!isWhiteSpace(c)) result.push_back(c);
    }
    return result;
}

}  // namespace KepaEngine::Tools
