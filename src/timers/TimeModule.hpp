#pragma once

// The last trusted moment the game was seen running, kept under the loose setting
// "LastTimeGame" so the next start can credit the time away to every timer.
//
// `time` is seconds since 1970-01-01 00:00:00 UTC (fractions kept), written as a JSON number
// {"time": 1734900000.25}: a plain instant, independent of the device's time zone.

#include <nlohmann/json.hpp>

namespace Mub {

struct TimeModule {
    // Seconds since 1970-01-01 UTC.
    double time = 0.0;
};

// Writes {"time": seconds}.
void to_json(nlohmann::json& j, const TimeModule& module);
// Reads `time`; a missing or non-numeric value (logged) leaves 0. Never throws.
void from_json(const nlohmann::json& j, TimeModule& module);

}  // namespace Mub
