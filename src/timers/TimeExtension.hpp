#pragma once

// The net-time request and the few time conversions around it.
//
// Dates in the game are seconds since 1970-01-01 00:00:00 UTC as a double, fractions kept:
// the reading of engine::WallClock and of the net-time endpoint alike. Local time only
// matters for showing a date, and the game shows none, so nothing here converts to it.
//
// The endpoint is `netTimeUrl()` + "/gettime/gettime" (POST, empty body, header
// "Content-Type: application/json"), answering {"data":{"timestamp":<seconds since 1970
// UTC>}}. The URL defaults to http://127.0.0.1:8790, where mub-timed listens when started
// without --port; the apps set it from --nettime-url. The settings and the installed source
// are process-wide, so they carry over when the game is restarted within one process (the
// driver's restart), and main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "timers/NetTimeSource.hpp"

namespace KepaEngine::Tools {

class TimeExtension {
  public:
    // The path of the net-time endpoint below its host.
    static constexpr std::string_view kNetTimePath = "/gettime/gettime";
    // Where the game looks for the net time unless told otherwise (mub-timed's own default).
    static constexpr std::string_view kDefaultNetTimeUrl = "http://127.0.0.1:8790";
    // Seconds a net-time request may take before it counts as failed.
    static constexpr double kDefaultNetTimeTimeout = 5.0;
    // The latest instant a date may name: the last second of the year 9999. Anything later
    // is not a clock reading, and would overflow every calendar conversion.
    static constexpr double kLatestTimestamp = 253402300799.0;

    // Asks the installed net-time source (HTTP by default) for the time on behalf of the
    // current engine; `pResult(text, "")` or `pResult("", error)` runs later on the main
    // thread. Without an engine it answers ("", error) at once.
    static void GetNetTime(NetTimeSource::Result pResult);

    // Returns the instant `unixTimeStamp` seconds after 1970-01-01 00:00:00 UTC, fractions
    // kept: the same number on the game's date scale, or nothing when it is not finite,
    // negative or past kLatestTimestamp.
    static std::optional<double> UnixTimeStampToDateTime(double unixTimeStamp);

    // Reads the endpoint's answer: the date of its "data"."timestamp", or nothing (with the
    // reason in `why` when given) when the text is not JSON, lacks either member, or holds a
    // timestamp that is not a number or not a date (see UnixTimeStampToDateTime).
    static std::optional<double> readNetTime(std::string_view text, std::string* why = nullptr);

    // Sets the host the request goes to ("http://host:port", a trailing "/" is dropped); an
    // empty text restores the default.
    static void setNetTimeUrl(std::string url);
    // Returns the host the request goes to.
    static const std::string& netTimeUrl();
    // Sets the seconds a request may take; a value that is not a positive number restores the
    // default of 5 seconds (logged).
    static void setNetTimeTimeout(double seconds);
    // Returns the seconds a request may take.
    static double netTimeTimeout();
    // Installs the source every later request goes to; nullptr restores the HTTP one.
    static void setNetTimeSource(std::shared_ptr<NetTimeSource> source);
    // Returns the installed source (the HTTP one unless another was installed).
    static NetTimeSource& netTimeSource();
    // Puts URL, timeout and source back to their defaults.
    static void resetNetTimeSettings();
};

}  // namespace KepaEngine::Tools
