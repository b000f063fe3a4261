#include "timers/TimeFormat.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace KepaEngine::Tools {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

struct DayParts {
    bool negative = false;
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;
};

// Splits the part of `seconds` below one day into whole hours, minutes and seconds; the sign
// is kept apart so that -5400 reads as minus one and a half hours, not as 22.5 hours.
DayParts splitDay(double seconds) {
    DayParts parts;
    if (!std::isfinite(seconds)) return parts;
    parts.negative = seconds < 0;
    // fmod first: a duration of centuries must not overflow the integer below.
    const double inDay = std::fmod(std::fabs(seconds), static_cast<double>(kSecondsPerDay));
    const auto whole = static_cast<std::int64_t>(inDay);
    parts.hours = whole / 3600;
    parts.minutes = whole / 60 % 60;
    parts.seconds = whole % 60;
    if (parts.hours == 0 && parts.minutes == 0 && parts.seconds == 0) parts.negative = false;
    return parts;
}

}  // namespace

std::string TimeFormat::toTimeHour(double seconds) {
    DayParts parts = splitDay(seconds);
    // Hundredths of an hour, rounded: minutes / 60 is a multiple of 1/60, so its hundredths
    // never fall on a half and the rounding is never a tie.
    const auto hundredths = static_cast<std::int64_t>(
        std::llround(static_cast<double>(parts.hours * 60 + parts.minutes) * 100.0 / 60.0));
    if (hundredths == 0) parts.negative = false;
    const std::int64_t whole = hundredths / 100;
    const std::int64_t decimals = hundredths % 100;

    std::string text = parts.negative ? "-" : "";
    if (whole > 0) text += std::to_string(whole);
    text += '.';
    if (decimals % 10 == 0) {
        text += std::to_string(decimals / 10);  // one decimal at least: 2.0, 1.5
    } else {
        text += fmt::format("{:02}", decimals);
    }
    text += 'H';
    return text;
}

std::string TimeFormat::toHourMinuteSecond(double seconds) {
    const DayParts parts = splitDay(seconds);
    const char* sign = parts.negative ? "-" : "";
    return fmt::format("{0}{1}H {0}{2}M {0}{3}S", sign, parts.hours, parts.minutes, parts.seconds);
}

}  // namespace KepaEngine::Tools
