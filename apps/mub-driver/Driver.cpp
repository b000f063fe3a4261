/*
 * Plays a game session from text: each line is parsed, its handler is looked up by name in a table
 * filled by the constructor, and the handler's JSON comes back with an "ok" field. Handlers check
 * their arguments first, then act on the session or its engine, and those that report game time
 * pass their answer through clockFields. start must succeed before commands are run, since many
 * handlers use the session's engine directly. A handler cannot stop the loop itself: quit and a
 * failed restart leave marks in quitting_ and brokenCatalogueReport_, which run tests around each
 * line.
 */
#include "Driver.hpp"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <istream>
#include <ostream>
#include <thread>
#include <utility>

#include "GameReport.hpp"
#include "ScriptedNetTime.hpp"
#include "economy/objExtend.hpp"
#include "engine/render/OffscreenRenderer.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/WallClock.hpp"
#include "timers/TimeCounter.hpp"
#include "timers/TimeExtension.hpp"

namespace mubdriver {

namespace {

using KepaEngine::Tools::TimeExtension;
using nlohmann::json;

// The longest a single wait may run: a week of frames. Longer waits are nearly always a typo
// and would hold a test for hours; a script that means it can wait several times.
constexpr double kLongestWaitSeconds = 7.0 * 24 * 3600;
// 604800 seconds' worth of frames, so `frames` has the same ceiling as `wait`.
constexpr std::int64_t kMostFrames =
    static_cast<std::int64_t>(kLongestWaitSeconds) * GameSession::kFrameRate;
// How long the game is given to get "Main" ready unless the script says otherwise: the net-time
// request alone may take 5 seconds before it gives up.
constexpr double kDefaultReadySeconds = 30.0;
// The longest the game may be closed between two runs: a hundred years.
constexpr double kLongestAwaySeconds = 100.0 * 365 * 24 * 3600;

// Rounds to the nearest frame, so a short time can become none: at 60 frames a second 0.5 gives 30
// frames and 0.001 gives 0. Callers check their upper limit first, which keeps the product well
// inside 64 bits.
std::int64_t framesFor(double seconds) {
    return std::llround(seconds * GameSession::kFrameRate);
}

// An indent of -1 puts everything on one line, and line breaks inside strings are escaped, so one
// answer can never spread over two output lines.
std::string dumpLine(const json& answer) {
    // Script text may hold bytes that are not UTF-8; they are replaced rather than refused.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Differs from readSeconds in letting negative values through, because a net-time offset may lie
// behind the game's clock as well as ahead of it.
double readSignedSeconds(const Command& command, const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        throw CommandError(
            fmt::format("{}: \"{}\" is not a number of seconds", command.name, text));
    }
    return value;
}

}  // namespace

// The options are moved into options_ first and the other members are built from options_, not
// from the emptied parameter, so options_ has to stay the first member declared. The callbacks
// made here capture this, so the driver must stay where it was built.
Driver::Driver(DriverOptions options)
    : options_(std::move(options)),
      services_(options_.netTimeUrl),
      session_(SessionSettings{options_.catalogueDirectory, options_.saveDirectory, options_.seed,
                               [this](engine::Engine& engine) { services_.prepare(engine); }}) {
    // Whether netTime_ is set is the mark, used throughout the class, of who answers net-time
    // requests: set means the driver does, null means the named address does.
    if (options_.netTimeUrl.empty()) {
        netTime_ = std::make_shared<ScriptedNetTime>();
        TimeExtension::setNetTimeSource(netTime_);
    } else {
        // The settings belong to the process, not to this driver, so a source installed earlier is
        // cleared before the address is set.
        TimeExtension::setNetTimeSource(nullptr);
        TimeExtension::setNetTimeUrl(options_.netTimeUrl);
    }

    using C = const Command&;
    addCommand("help", "", [this](C c) { return help(c); });
    addCommand("wait", "SECONDS", [this](C c) { return wait(c); });
    addCommand("frames", "N", [this](C c) { return frames(c); });
    addCommand("ready", "[MAX_SECONDS]", [this](C c) { return ready(c); });
    addCommand("state", "", [this](C c) { return state(c); });
    addCommand("item", "ID", [this](C c) { return item(c); });
    addCommand("give", "ID AMOUNT", [this](C c) { return give(c); });
    addCommand("amount", "TEXT", [this](C c) { return amount(c); });
    addCommand("nettime", "ok|fail|timeout|bad [OFFSET_SECONDS]",
               [this](C c) { return nettime(c); });
    addCommand("focus", "lost|gained", [this](C c) { return focus(c); });
    addCommand("pause", "on|off", [this](C c) { return pause(c); });
    addCommand("save", "", [this](C c) { return save(c); });
    // Both commands share one handler; the flag alone decides whether the old game is quit, which
    // saves, or killed.
    addCommand("restart", "[SECONDS]", [this](C c) { return restart(c, true); });
    addCommand("kill", "[SECONDS]", [this](C c) { return restart(c, false); });
    addCommand("quit", "", [this](C c) { return quit(c); });
    addCommand("tap", "X Y", [this](C c) { return pointer(c); });
    addCommand("press", "X Y", [this](C c) { return pointer(c); });
    addCommand("move", "X Y", [this](C c) { return pointer(c); });
    addCommand("release", "X Y", [this](C c) { return pointer(c); });
    addCommand("drag", "X1 Y1 X2 Y2 [SECONDS]", [this](C c) { return drag(c); });
    addCommand("click", "PATH", [this](C c) { return click(c); });
    addCommand("find", "NAME", [this](C c) { return find(c); });
    addCommand("scene", "[PATH]", [this](C c) { return scene(c); });
    addCommand("shot", "FILE.png", [this](C c) { return shot(c); });
    addCommand("page", "", [this](C c) { return page(c); });
    addCommand("tap-creature", "INSTANCE", [this](C c) { return tapCreature(c); });
    addCommand("drag-creature", "INSTANCE X Y [SECONDS]", [this](C c) { return dragCreature(c); });
    addCommand("spawn", "KIND [MAP]", [this](C c) { return spawn(c); });
    addCommand("zones", "", [this](C c) { return zones(c); });
    addCommand("dialogs", "", [this](C c) { return dialogs(c); });
    addCommand("wheel", "", [this](C c) { return wheel(c); });
    addCommand("case", "", [this](C c) { return magicCase(c); });
    addCommand("roulette", "", [this](C c) { return roulette(c); });
    addCommand("shop", "", [this](C c) { return shop(c); });
    addCommand("mission", "", [this](C c) { return mission(c); });
    // The engine is looked up when the command runs, not when it is registered, because a restart
    // may replace it.
    addCommand("ads", "[ready on|off | next complete|skip | load-delay SECONDS]",
               [this](C c) { return services_.ads(runningEngine(c), c); });
    addCommand("iap", "[next complete|fail | buy PRODUCT]",
               [this](C c) { return services_.iap(runningEngine(c), c); });
    addCommand("offers", "", [this](C c) { return offers(c); });
    addCommand("vip", "", [this](C c) { return vip(c); });
    addCommand("remote", "[KEY VALUE | fail | ok]",
               [this](C c) { return services_.remote(runningEngine(c), c); });
}

// The game ends while its net-time source is still installed; the settings are put back only after
// that, so the closing game does not see them change.
Driver::~Driver() {
    session_.quit();
    TimeExtension::resetNetTimeSettings();
}

// A name registered twice keeps only its last entry. The map sorts by name, so `help` lists the
// commands alphabetically whatever the order of registration.
void Driver::addCommand(const std::string& name, std::string usage, Handler handler) {
    commands_[name] = Entry{std::move(usage), std::move(handler)};
}

// The system clock is read only when no start time was given; a script that needs repeatable times
// must therefore set one. An empty report means that the game is running.
bool Driver::start(std::ostream& errors) {
    const double now =
        options_.startTime ? *options_.startTime : engine::SystemWallClock().nowSeconds();
    const Mub::CatalogueReport report = session_.start(now);
    if (report.empty()) return true;
    errors << "mub-driver: the catalogue is broken, the game does not start:\n"
           << report.text() << std::flush;
    return false;
}

int Driver::run(std::istream& in, std::ostream& out, std::ostream& errors) {
    std::string line;
    // quitting_ is tested before the read, so after `quit` the loop ends at once instead of
    // blocking on a further line from an interactive input.
    while (!quitting_ && std::getline(in, line)) {
        std::optional<json> answer = answerLine(line);
        if (!answer) continue;
        // Flushed for each answer because the other side may wait for it before sending its next
        // command; a buffered answer would leave both sides waiting.
        out << dumpLine(*answer) << '\n' << std::flush;
        // The refused restart has been answered on `out` by now, so the script still gets its one
        // line before the full report goes to `errors` and the run ends with 1.
        if (!brokenCatalogueReport_.empty()) {
            errors << "mub-driver: the catalogue is broken, the game does not start:\n"
                   << brokenCatalogueReport_ << std::flush;
            return 1;
        }
    }
    // Reached at the end of the input with the game still running, and also after `quit`, whose
    // handler has already quit the session.
    session_.quit();
    return exitStatus_;
}

std::optional<json> Driver::answerLine(const std::string& line) {
    std::optional<Command> command = parseCommand(line);
    if (!command) return std::nullopt;
    auto found = commands_.find(command->name);
    if (found == commands_.end()) {
        return json{{"ok", false},
                    {"error", fmt::format("unknown command \"{}\" (try \"help\")", command->name)}};
    }
    try {
        json answer = found->second.handler(*command);
        json whole = json{{"ok", true}};
        // The handler's fields are laid over {"ok":true}, so a field named "ok" in them would win.
        // A handler must return an object, since update throws on other JSON values.
        whole.update(answer);
        return whole;
    } catch (const CommandError& error) {
        // CommandError derives from std::exception, so it has to be caught first; otherwise its
        // message would go out with "failed" put before it.
        return json{{"ok", false}, {"error", error.what()}};
    } catch (const std::exception& error) {
        // The game itself failed inside the command; the script hears of it and may go on.
        return json{{"ok", false},
                    {"error", fmt::format("{} failed: {}", command->name, error.what())}};
    }
}

// Takes the answer by value so that callers can build it in place or move it in. Without an engine
// the frame is 0, while "now" still comes from the session.
json Driver::clockFields(json answer) const {
    const engine::Engine* engine = session_.engine();
    answer["frame"] = engine ? engine->time().frameCount : 0;
    answer["now"] = session_.wallSeconds();
    return answer;
}

void Driver::runFrames(std::int64_t frames) {
    // With the driver's own answers no real time is involved, so the frames go to the session in
    // one call and run as fast as they can.
    if (netTime_) {
        session_.tick(frames);
        return;
    }
    // A real server answers in real time: while its answer is awaited, frames run at their
    // real pace, so its timeout and the game's frames measure the same seconds.
    for (std::int64_t i = 0; i < frames; ++i) {
        // Looked up again for each frame, because a tick can create the counter, begin a request
        // or end one. Only the frames spent waiting are slowed; the others run at full speed.
        const Mub::TimeCounter* clock = Mub::TimeCounter::Instance();
        if (clock != nullptr && clock->waitingForNetTime()) {
            std::this_thread::sleep_for(std::chrono::duration<double>(GameSession::kFrameSeconds));
        }
        session_.tick(1);
    }
}

json Driver::help(const Command& command) {
    command.expectArgs(0, 0, "");
    json list = json::array();
    for (const auto& [name, entry] : commands_) {
        list.push_back(entry.usage.empty() ? name : name + " " + entry.usage);
    }
    return json{{"commands", list}};
}

json Driver::wait(const Command& command) {
    command.expectArgs(1, 1, "SECONDS");
    const double seconds = readSeconds(command, command.args[0]);
    if (seconds > kLongestWaitSeconds) {
        throw CommandError(fmt::format("wait: at most {} seconds at once", kLongestWaitSeconds));
    }
    const std::int64_t frames = framesFor(seconds);
    runFrames(frames);
    return clockFields(json{{"frames", frames}});
}

// 0 is allowed and runs nothing, which makes `frames 0` a way to read the clock.
json Driver::frames(const Command& command) {
    command.expectArgs(1, 1, "N");
    const std::int64_t frames = readCount(command, command.args[0], 0, kMostFrames);
    runFrames(frames);
    return clockFields(json{{"frames", frames}});
}

json Driver::ready(const Command& command) {
    command.expectArgs(0, 1, "[MAX_SECONDS]");
    const double limit =
        command.args.empty() ? kDefaultReadySeconds : readSeconds(command, command.args[0]);
    if (limit > kLongestWaitSeconds) {
        throw CommandError(fmt::format("ready: at most {} seconds", kLongestWaitSeconds));
    }
    engine::Engine& engine = *session_.engine();
    const std::int64_t most = framesFor(limit);
    std::int64_t frames = 0;
    // Readiness is tested before each frame, so a game that is already ready answers with 0
    // frames, and `ready 0` only tests without running.
    while (!mainReady(engine) && frames < most) {
        runFrames(1);
        ++frames;
    }
    // The loop also ends when the frames run out, and "Main" may have become ready in the very
    // last one, so the outcome is taken from a fresh test and not from the count.
    if (!mainReady(engine)) {
        throw CommandError(fmt::format("ready: \"Main\" is still not ready after {} s ({} frames)",
                                       limit, frames));
    }
    return clockFields(json{{"frames", frames}});
}

json Driver::state(const Command& command) {
    command.expectArgs(0, 0, "");
    json answer = stateJson(*session_.engine());
    json net = {{"source", options_.netTimeUrl.empty() ? "driver" : options_.netTimeUrl}};
    // Mode, offset and counters exist only for the driver's own source; with a real server these
    // keys are absent and "source" holds its address.
    if (netTime_) {
        net["mode"] = ScriptedNetTime::name(netTime_->mode());
        net["offset"] = netTime_->offsetSeconds();
        net["asked"] = netTime_->requestsAsked();
        net["answered"] = netTime_->requestsAnswered();
    }
    answer["nettime"] = net;
    answer["starts"] = session_.starts();
    return clockFields(std::move(answer));
}

json Driver::item(const Command& command) {
    command.expectArgs(1, 1, "ID");
    return itemJson(command.args[0]);
}

json Driver::give(const Command& command) {
    command.expectArgs(2, 2, "ID AMOUNT");
    return giveItem(command.args[0], command.args[1]);
}

// Works on rest and not on args, so inner spaces survive: `amount 1 234` passes "1 234" as one
// text. That is also why the number of arguments is not checked.
json Driver::amount(const Command& command) {
    if (command.rest.empty()) throw CommandError("amount: expected \"amount TEXT\"");
    using KepaEngine::Tools::objExtend;
    return json{{"text", command.rest},
                {"clearDot", objExtend::clearDot(command.rest)},
                {"ToKMBTA", objExtend::ToKMBTA(command.rest)},
                {"isAmountText", objExtend::isAmountText(command.rest)}};
}

json Driver::nettime(const Command& command) {
    command.expectArgs(1, 2, "ok|fail|timeout|bad [OFFSET_SECONDS]");
    if (!netTime_) {
        throw CommandError(fmt::format(
            "nettime: the net time comes from {} (--nettime-url); the driver does not answer it",
            options_.netTimeUrl));
    }
    const std::optional<ScriptedNetTime::Mode> mode = ScriptedNetTime::parseMode(command.args[0]);
    if (!mode) {
        throw CommandError(
            fmt::format("nettime: expected \"ok\", \"fail\", \"timeout\" or \"bad\", got \"{}\"",
                        command.args[0]));
    }
    double offset = 0.0;
    if (command.args.size() == 2) {
        // An offset after another mode is refused, not ignored, so a script does not believe it
        // took effect. A plain `nettime ok` sets the offset back to 0.
        if (*mode != ScriptedNetTime::Mode::Ok) {
            throw CommandError("nettime: only \"ok\" takes an offset");
        }
        offset = readSignedSeconds(command, command.args[1]);
    }
    netTime_->setMode(*mode, offset);
    return json{{"nettime", ScriptedNetTime::name(*mode)}, {"offset", offset}};
}

json Driver::focus(const Command& command) {
    command.expectArgs(1, 1, "lost|gained");
    // "gained" is the word for true, so the flag passed to the engine means focused; in `pause`
    // below, true means paused.
    const bool focused = readSwitch(command, command.args[0], "gained", "lost");
    session_.engine()->applicationFocus(focused);
    return json{{"focus", focused}};
}

json Driver::pause(const Command& command) {
    command.expectArgs(1, 1, "on|off");
    const bool paused = readSwitch(command, command.args[0], "on", "off");
    session_.engine()->applicationPause(paused);
    return json{{"paused", paused}};
}

json Driver::save(const Command& command) {
    command.expectArgs(0, 0, "");
    return saveNow();
}

json Driver::restart(const Command& command, bool saving) {
    command.expectArgs(0, 1, "[SECONDS]");
    // Read and checked before the game is ended, so a refused argument leaves the current game
    // running.
    const double away = command.args.empty() ? 0.0 : readSeconds(command, command.args[0]);
    if (away > kLongestAwaySeconds) {
        throw CommandError(
            fmt::format("{}: at most {} seconds away", command.name, kLongestAwaySeconds));
    }
    if (saving) {
        session_.quit();
    } else {
        session_.kill();
    }
    // The wall time is read after the old game has ended and the time away is added to it: ending
    // at 1000 with `restart 3600` starts the next game at 4600.
    const Mub::CatalogueReport report = session_.start(session_.wallSeconds() + away);
    if (!report.empty()) {
        // The answer carries only the number of issues; the full text is kept for run, which
        // prints it and stops. Setting it is what ends the loop, since the exception thrown below
        // is turned into an ordinary refusal.
        brokenCatalogueReport_ = report.text();
        exitStatus_ = 1;
        throw CommandError(fmt::format("{}: the catalogue is broken ({} issues); the driver stops",
                                       command.name, report.size()));
    }
    return clockFields(json{{"away", away}, {"saved", saving}});
}

json Driver::quit(const Command& command) {
    command.expectArgs(0, 0, "");
    // Taken before quitting, because the frame number comes from the engine. "now" is read again
    // afterwards, so it covers time that passes during the quit.
    json answer = clockFields(json::object());
    session_.quit();
    answer["now"] = session_.wallSeconds();
    quitting_ = true;
    return answer;
}

}  // namespace mubdriver
