/*
 * Answers net-time requests from the script's settings instead of a network. request() copies the
 * current mode and offset into a queue held as an extension of the asking engine, and that queue's
 * hook on the Input stage passes finished answers to the callbacks on later frames. Queued entries
 * point back at the counter of answers, so the ScriptedNetTime must outlive every request still
 * waiting.
 */
#include "ScriptedNetTime.hpp"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Engine.hpp"
#include "engine/scene/WallClock.hpp"
#include "timers/TimeExtension.hpp"

namespace mubdriver {

namespace {

// The requests of one engine that wait for their answer; answers go out at the input stage
// of a later frame, in the order asked.
class PendingNetTime {
  public:
    struct Request {
        ScriptedNetTime::Mode mode;
        double offset;
        std::int64_t askedFrame;
        double dueTime;  // engine real seconds
        KepaEngine::Tools::NetTimeSource::Result done;
        std::int64_t* answered;
    };

    explicit PendingNetTime(engine::Engine& engine) : engine_(engine) {
        engine.addStageHook(engine::Stage::Input, [this] { deliverDue(); });
    }

    void add(Request request) { waiting_.push_back(std::move(request)); }

  private:
    void deliverDue() {
        const engine::Time& now = engine_.time();
        std::vector<Request> due;
        std::vector<Request> later;
        for (Request& request : waiting_) {
            // The frame test keeps a request with no wait from being answered in the frame that
            // asked it. The 1e-9 absorbs rounding in the summed frame times: a request due at 7.0
            // s still goes out when the clock reads 6.9999999999.
            const bool ready =
                now.frameCount > request.askedFrame && now.unscaledTime + 1e-9 >= request.dueTime;
            (ready ? due : later).push_back(std::move(request));
        }
        // The new list must be in place before the first callback runs, because a callback that
        // asks again appends to waiting_; assigning afterwards would throw that request away.
        waiting_ = std::move(later);
        // Answering may ask again (a game that retries): those wait for the next frame.
        for (Request& request : due) {
            ++*request.answered;
            answer(request);
        }
    }

    void answer(const Request& request) {
        using Mode = ScriptedNetTime::Mode;
        switch (request.mode) {
            case Mode::Ok: {
                // Rounding down comes before formatting because {:.0f} alone rounds to nearest: a
                // clock at 1000.7 with offset 0 gives 1000, not 1001, and with offset -2.5 gives
                // 998.
                const double seconds =
                    std::floor(engine_.wallClock().nowSeconds() + request.offset);
                request.done(fmt::format(R"({{"data":{{"timestamp":{:.0f}}}}})", seconds), "");
                return;
            }
            case Mode::Fail:
                request.done("", "connection refused (the driver's net time is set to fail)");
                return;
            case Mode::Timeout:
                request.done("", fmt::format("no answer within {} s (the driver's net time is "
                                             "set to time out)",
                                             KepaEngine::Tools::TimeExtension::netTimeTimeout()));
                return;
            case Mode::Bad:
                request.done(R"({"data":{"timestamp":"soon"}})", "");
                return;
        }
    }

    engine::Engine& engine_;
    std::vector<Request> waiting_;
};

}  // namespace

std::optional<ScriptedNetTime::Mode> ScriptedNetTime::parseMode(std::string_view word) {
    if (word == "ok") return Mode::Ok;
    if (word == "fail") return Mode::Fail;
    if (word == "timeout") return Mode::Timeout;
    if (word == "bad") return Mode::Bad;
    return std::nullopt;
}

std::string_view ScriptedNetTime::name(Mode mode) {
    switch (mode) {
        case Mode::Ok:
            return "ok";
        case Mode::Fail:
            return "fail";
        case Mode::Timeout:
            return "timeout";
        case Mode::Bad:
            return "bad";
    }
    return "ok";
}

void ScriptedNetTime::setMode(Mode mode, double offsetSeconds) {
    mode_ = mode;
    // Only Ok uses an offset, so the other modes clear it and offsetSeconds() then reports 0.
    offset_ = mode == Mode::Ok ? offsetSeconds : 0.0;
}

void ScriptedNetTime::request(engine::Engine& engine, Result done) {
    ++asked_;
    // A request without a callback counts as asked but is never queued, so the two counters can
    // differ for good.
    if (!done) return;
    const engine::Time& now = engine.time();
    const double wait =
        mode_ == Mode::Timeout ? KepaEngine::Tools::TimeExtension::netTimeTimeout() : 0.0;
    engine.extension<PendingNetTime>().add(
        {mode_, offset_, now.frameCount, now.unscaledTime + wait, std::move(done), &answered_});
}

}  // namespace mubdriver
