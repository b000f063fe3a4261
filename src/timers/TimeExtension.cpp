/*
 * Keeps the process-wide net-time settings in one static object and hands each time request to the
 * source they select. GetNetTime goes through netTimeSource, which prefers an installed source and
 * falls back to one shared HTTP source. readNetTime is the separate second half: it turns an
 * answer's text into a date and leaves the range check to UnixTimeStampToDateTime.
 */
#include "timers/TimeExtension.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"

namespace KepaEngine::Tools {

namespace {

// The member defaults double as the reset state; a null source stands for the HTTP one.
struct NetTimeSettings {
    std::string url{TimeExtension::kDefaultNetTimeUrl};
    double timeout = TimeExtension::kDefaultNetTimeTimeout;
    std::shared_ptr<NetTimeSource> source;
};

// Built on first use, so it is ready even for a caller that runs during static initialization.
NetTimeSettings& settings() {
    static NetTimeSettings instance;
    return instance;
}

HttpNetTimeSource& httpSource() {
    static HttpNetTimeSource instance;
    return instance;
}

void tell(std::string* why, std::string reason) {
    if (why != nullptr) *why = std::move(reason);
}

}  // namespace

void TimeExtension::GetNetTime(NetTimeSource::Result pResult) {
    engine::Engine* current = engine::Engine::current();
    if (current == nullptr) {
        if (pResult) pResult("", "no engine to deliver the net time to");
        return;
    }
    netTimeSource().request(*current, std::move(pResult));
}

std::optional<double> TimeExtension::UnixTimeStampToDateTime(double unixTimeStamp) {
    // NaN compares false with both bounds, so only the isfinite test stops it.
    if (!std::isfinite(unixTimeStamp) || unixTimeStamp < 0 || unixTimeStamp > kLatestTimestamp) {
        return std::nullopt;
    }
    return unixTimeStamp;
}

std::optional<double> TimeExtension::readNetTime(std::string_view text, std::string* why) {
    // The answer comes from the network: parse without exceptions and check every step, so
    // a broken or hostile server can never wind the game's clock to nonsense.
    const nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
    if (answer.is_discarded()) {
        tell(why, "the answer is not JSON");
        return std::nullopt;
    }
    // Each test guards the next: operator[] on a const JSON object requires the key to exist.
    if (!answer.is_object() || !answer.contains("data") || !answer["data"].is_object()) {
        tell(why, "the answer has no \"data\" object");
        return std::nullopt;
    }
    const nlohmann::json& data = answer["data"];
    if (!data.contains("timestamp")) {
        tell(why, "the answer has no \"data\".\"timestamp\"");
        return std::nullopt;
    }
    const nlohmann::json& stamp = data["timestamp"];
    // Whole and fractional numbers both pass, while a quoted "1734900000" is refused here;
    // get<double> would throw on it.
    if (!stamp.is_number()) {
        tell(why, "the timestamp is not a number");
        return std::nullopt;
    }
    std::optional<double> date = UnixTimeStampToDateTime(stamp.get<double>());
    if (!date) tell(why, "the timestamp " + stamp.dump() + " is not a date");
    return date;
}

void TimeExtension::setNetTimeUrl(std::string url) {
    // Drops every trailing slash, as kNetTimePath brings its own; "/" alone becomes empty and so
    // selects the default.
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    settings().url = url.empty() ? std::string(kDefaultNetTimeUrl) : std::move(url);
}

const std::string& TimeExtension::netTimeUrl() {
    return settings().url;
}

void TimeExtension::setNetTimeTimeout(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        engine::log().warn("net-time timeout {} refused; using {} s", seconds,
                           kDefaultNetTimeTimeout);
        seconds = kDefaultNetTimeTimeout;
    }
    settings().timeout = seconds;
}

double TimeExtension::netTimeTimeout() {
    return settings().timeout;
}

void TimeExtension::setNetTimeSource(std::shared_ptr<NetTimeSource> source) {
    settings().source = std::move(source);
}

NetTimeSource& TimeExtension::netTimeSource() {
    // The reference stays good only while the source has an owner, so fetch it again after
    // settings change.
    if (settings().source) return *settings().source;
    return httpSource();
}

void TimeExtension::resetNetTimeSettings() {
    settings() = NetTimeSettings{};
}

}  // namespace KepaEngine::Tools
