#pragma once

// The headless game a script or a bot plays: reads one command a line, runs the game on the
// virtual clock as the command asks and answers each command with exactly one JSON line,
// {"ok":true,...} or {"ok":false,"error":"..."}. Blank lines and "#" comments get no answer.
// A refused command (unknown, bad arguments) is answered and the script goes on. Every command
// and answer is described in docs/driver.md; tests rely on that page, keep them in step.
//
// Owns the game session and the driver's own net-time answers (installed for the whole
// process unless a real server was named). Main thread only.

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Command.hpp"
#include "DriverOptions.hpp"
#include "DriverServices.hpp"
#include "GameSession.hpp"

namespace engine {
class Engine;
class OffscreenRenderer;
struct Vec2;
}  // namespace engine

namespace mubdriver {

class ScriptedNetTime;

class Driver {
  public:
    explicit Driver(DriverOptions options);
    // Quits a game that still runs (saving) and puts the net-time settings back.
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Starts the first game; returns false, with the catalogue's report on `errors`, when
    // the catalogue is broken.
    bool start(std::ostream& errors);
    // Answers commands from `in` on `out` until `quit` or the end of the input (which quits
    // too, saving). Returns the exit status: 0, or 1 when a restart found the catalogue broken
    // (its report on `errors`).
    int run(std::istream& in, std::ostream& out, std::ostream& errors);

    // Answers one line: nothing for a blank line or a comment. For tests of the driver itself.
    std::optional<nlohmann::json> answerLine(const std::string& line);

  private:
    using Handler = std::function<nlohmann::json(const Command&)>;
    struct Entry {
        std::string usage;
        Handler handler;
    };

    void addCommand(const std::string& name, std::string usage, Handler handler);
    nlohmann::json clockFields(nlohmann::json answer) const;
    void runFrames(std::int64_t frames);

    nlohmann::json help(const Command& command);
    nlohmann::json wait(const Command& command);
    nlohmann::json frames(const Command& command);
    nlohmann::json ready(const Command& command);
    nlohmann::json state(const Command& command);
    nlohmann::json item(const Command& command);
    nlohmann::json give(const Command& command);
    nlohmann::json amount(const Command& command);
    nlohmann::json nettime(const Command& command);
    nlohmann::json focus(const Command& command);
    nlohmann::json pause(const Command& command);
    nlohmann::json save(const Command& command);
    nlohmann::json restart(const Command& command, bool saving);
    nlohmann::json quit(const Command& command);
    nlohmann::json pointer(const Command& command);
    nlohmann::json drag(const Command& command);
    nlohmann::json click(const Command& command);
    nlohmann::json find(const Command& command);
    nlohmann::json scene(const Command& command);
    nlohmann::json shot(const Command& command);
    nlohmann::json page(const Command& command);
    nlohmann::json tapCreature(const Command& command);
    nlohmann::json dragCreature(const Command& command);
    nlohmann::json spawn(const Command& command);
    nlohmann::json zones(const Command& command);
    nlohmann::json dialogs(const Command& command);
    // The timed offers and the VIP membership (DriverOffers.cpp).
    nlohmann::json offers(const Command& command);
    nlohmann::json vip(const Command& command);
    nlohmann::json wheel(const Command& command);
    nlohmann::json magicCase(const Command& command);
    nlohmann::json roulette(const Command& command);
    nlohmann::json shop(const Command& command);
    // The mission dialog and the running mission (DriverMissions.cpp).
    nlohmann::json mission(const Command& command);
    nlohmann::json hitFields(engine::Engine& engine, engine::Vec2 at) const;
    // Presses at `from` for a frame, then slides the finger to `to` one frame a step over
    // `seconds` (one step at least), leaving it down; writes `from` and what the press hit
    // into `answer`. Returns the number of steps.
    std::int64_t pressAndMove(engine::Engine& engine, engine::Vec2 from, engine::Vec2 to,
                              double seconds, nlohmann::json& answer);
    // Returns the running game's engine; throws a CommandError naming `command` without one.
    engine::Engine& runningEngine(const Command& command) const;

    DriverOptions options_;
    // Declared before the session: every start of the game asks it to prepare the engine.
    DriverServices services_;
    GameSession session_;
    std::shared_ptr<ScriptedNetTime> netTime_;
    // Draws `shot` frames; made on the first one.
    std::unique_ptr<engine::OffscreenRenderer> offscreen_;
    std::map<std::string, Entry, std::less<>> commands_;
    std::string brokenCatalogueReport_;
    bool quitting_ = false;
    int exitStatus_ = 0;
};

}  // namespace mubdriver
