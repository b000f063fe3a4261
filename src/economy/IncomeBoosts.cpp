// The rules of the economy's temporary boosts; see IncomeBoosts.hpp.

#include "economy/IncomeBoosts.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

#include "timers/TimeCounterInfo.hpp"

namespace Mub {

// The shortest text of a float fits well inside 64 characters and is not null-terminated, hence
// the append by range. If the conversion failed, the ID would be the bare prefix, which valueOf
// rejects because no number follows it.
std::string IncomeBoosts::timerID(std::string_view prefix, float value) {
    char digits[64];
    const auto [end, error] = std::to_chars(digits, digits + sizeof(digits), value);
    std::string id(prefix);
    if (error == std::errc()) id.append(digits, end);
    return id;
}

std::optional<float> IncomeBoosts::valueOf(std::string_view id, std::string_view prefix) {
    const std::size_t at = id.find(prefix);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view text = id.substr(at + prefix.size());
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "2x", and the finite check refuses "inf" and
    // "nan", which from_chars reads as valid floats.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

double IncomeBoosts::secondsLeft(const TimeCounterInfo& timer) {
    double left = timer.destinyIfHave - timer.counterTime;
    if (left < 0.0) {
        left = 0.0;
    } else if (left > timer.destinyIfHave) {
        // A negative counterTime would otherwise lengthen the boost: an end of 60 with a counter
        // of -5 gives 65, cut to 60.
        left = timer.destinyIfHave;
    }
    return left;
}

BoostInForce IncomeBoosts::strongestIncome(
    const std::vector<std::shared_ptr<TimeCounterInfo>>& timers) {
    // Starting at 1 with a strict comparison means a factor of 1 or less never comes into force.
    BoostInForce inForce{1.0f, 0.0f};
    for (const auto& timer : timers) {
        if (!timer) continue;
        const std::optional<float> factor = valueOf(timer->id, kSuperIncome);
        if (!factor) continue;
        const auto left = static_cast<float>(secondsLeft(*timer));
        if (left > 0.0f && *factor > inForce.value) inForce = {*factor, left};
    }
    return inForce;
}

BoostInForce IncomeBoosts::strongestFraction(
    const std::vector<std::shared_ptr<TimeCounterInfo>>& timers, std::string_view prefix) {
    BoostInForce inForce{0.0f, 0.0f};
    for (const auto& timer : timers) {
        if (!timer) continue;
        const std::optional<float> value = valueOf(timer->id, prefix);
        if (!value) continue;
        // The seconds play no part in the choice, so an ended 0.5 timer beats a running 0.25 one
        // and yields (0.5, 0).
        if (*value > inForce.value) inForce = {*value, static_cast<float>(secondsLeft(*timer))};
    }
    return inForce;
}

bool IncomeBoosts::isOver(const TimeCounterInfo& timer) {
    // The comparison is strict: at 60 of 60 seconds this is still false, while hasNothingLeft is
    // already true.
    return timer.destinyIfHave != -1.0 && timer.destinyIfHave < timer.counterTime;
}

bool IncomeBoosts::hasNothingLeft(const TimeCounterInfo& timer) {
    return timer.destinyIfHave != -1.0 && secondsLeft(timer) <= 0.0;
}

std::int64_t IncomeBoosts::wholeFactor(float factor) {
    // Written as a negated test so that NaN also gives 0.
    if (!(factor > 0.0f)) return 0;
    // As a float this limit rounds to 2147483648, so every factor that passes fits the cast, which
    // drops the fraction: 2.9 becomes 2.
    if (factor >= 2147483647.0f) return 2147483647;
    return static_cast<std::int64_t>(factor);
}

}  // namespace Mub
