#pragma once

// The driver's own net-time endpoint: answers the game's net-time requests the way the script
// last asked (`nettime ok|fail|timeout|bad`), on the virtual clock, so a run repeats frame for
// frame and needs no network.
//
//   ok       the wall clock's time (plus the script's offset) as {"data":{"timestamp":N}}, a
//            whole number of seconds like the real server, on the next frame;
//   fail     a refused connection, on the next frame;
//   timeout  no answer until the request's timeout has passed on the virtual clock, then a
//            timeout failure;
//   bad      an answer without a usable timestamp, on the next frame.
//
// The mode holds for every request made after it is set, until it is set again; a request
// already out keeps the answer it was given when it was asked. Requests wait in a queue that
// belongs to their engine (an engine extension), so a request asked by a game that was
// restarted or killed meanwhile is dropped with it and never answered. Main thread only.

#include <cstdint>
#include <optional>
#include <string_view>

#include "timers/NetTimeSource.hpp"

namespace mubdriver {

class ScriptedNetTime final : public KepaEngine::Tools::NetTimeSource {
  public:
    enum class Mode { Ok, Fail, Timeout, Bad };

    // Returns the mode a script word names ("ok", "fail", "timeout", "bad"), or nothing.
    static std::optional<Mode> parseMode(std::string_view word);
    // Returns the script word of a mode.
    static std::string_view name(Mode mode);

    // Sets how the next requests are answered; `offsetSeconds` moves an "ok" answer away from
    // the wall clock (negative: behind it).
    void setMode(Mode mode, double offsetSeconds = 0.0);
    Mode mode() const { return mode_; }
    double offsetSeconds() const { return offset_; }
    // Returns how many requests were asked since the driver started, over every restart.
    std::int64_t requestsAsked() const { return asked_; }
    // Returns how many of them were answered (ok or not).
    std::int64_t requestsAnswered() const { return answered_; }

    void request(engine::Engine& engine, Result done) override;

  private:
    Mode mode_ = Mode::Ok;
    double offset_ = 0.0;
    std::int64_t asked_ = 0;
    std::int64_t answered_ = 0;
};

}  // namespace mubdriver
