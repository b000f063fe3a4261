#pragma once

// A player at the built driver: starts a game on a fresh save folder and plays it one command
// at a time, reading the page and the dialogs between moves as a person looks at the screen.
// The moves are the driver's own commands (page, tap-creature, drag-creature, click, give,
// spawn ...); every helper fails the test, with the whole transcript, when the driver refuses.
// Usage:
//   mubtest::Player player;
//   player.ready();
//   player.playGuide();
//   player.merge("Mub2");

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "DriverSession.hpp"
#include "support/TempDir.hpp"

namespace mubtest {

class Player {
  public:
    // The calendar every game starts on, so runs repeat.
    static constexpr const char* kStartTime = "1700000000";

    Player();
    // Starts the game with `extraArgs` added to the driver's options ("--catalogue", DIR).
    explicit Player(const std::vector<std::string>& extraArgs);

    DriverSession& driver() { return *driver_; }
    // Sends `line` and expects it to be done ({"ok":true}).
    nlohmann::json must(const std::string& line) { return driver_->must(line); }
    // Sends `line` and returns the answer, done or refused.
    nlohmann::json send(const std::string& line) { return driver_->send(line); }
    // The transcript and the driver's log, for failure messages.
    std::string story() const { return driver_->transcript(); }

    // Quits the game (saving) and returns the driver's exit status.
    int quit() { return driver_->quit(); }
    // Runs until the game is up and its loading screen gone.
    void ready();
    // Closes the game (saving), lets `awaySeconds` pass and starts it again, up to ready.
    void restart(double awaySeconds = 0.0);
    // Lets `seconds` of game time pass untouched.
    void wait(double seconds);

    // The page on screen (the driver's `page` answer).
    nlohmann::json page();
    // The creatures (not eggs) of `kind` on the page on screen, in page order.
    std::vector<nlohmann::json> creaturesOf(const std::string& kind);
    // The eggs on the page on screen.
    std::vector<nlohmann::json> eggs();
    // The dialogs open now (the driver's `dialogs` list).
    nlohmann::json dialogs();
    // The open dialog named `name`, if it is open.
    std::optional<nlohmann::json> dialog(const std::string& name);
    // Taps its close button and lets its closing fade run.
    void closeDialog(const nlohmann::json& dialog);
    // Closes every open dialog, newest first (at most a few rounds).
    void closeAllDialogs();

    // The amount owned of a common item, or of creatures of a kind standing in the zone.
    std::int64_t quantity(const std::string& id);
    // A loose setting of the save ("FirstGuide", "ZoneChoosed" ...), null when unset.
    nlohmann::json setting(const std::string& key);
    // The driver's `zones` entry of `zone`.
    nlohmann::json zone(const std::string& zone);

    // Waits (at most `seconds`) until the egg or creature `instance` takes a finger (it is
    // not being born, nor under a dialog); false when it never did.
    bool waitPressable(const std::string& instance, double seconds = 2.0);
    // Taps the egg or creature `instance`, once it takes a finger, and lets the game react
    // (`seconds` after the tap).
    void tap(const std::string& instance, double seconds = 0.2);
    // Hatches every egg on the page; returns how many it tapped.
    int hatchAll();
    // Waits (at most `seconds`) until an egg stands on the page; returns it.
    std::optional<nlohmann::json> waitForEgg(double seconds);
    // Drags the creature `instance`, once it takes a finger, onto the page point (x, y) and
    // lets 1 s pass: a merge slides the pair together and the new creature grows in.
    nlohmann::json drag(const std::string& instance, double x, double y);
    // Drags the first creature of `kind` onto the second; returns the drag's answer (fails
    // the test when there are not two).
    nlohmann::json merge(const std::string& kind);

    // Plays the first-play guide as a new player does: hatches the eggs it brings, merges the
    // two creatures it points at; true once the stored guide step reached its end (6).
    bool playGuide(double mostSeconds = 90.0);
    // The guide steps playGuide saw, each once, in the order it saw them.
    const std::vector<int>& guideSteps() const { return guideSteps_; }
    // Makes sure two creatures of `kind` stand on the page (spawning what is missing).
    void haveTwo(const std::string& kind);
    // Merges `kind` into its child as a player who just reached it: two of them, dragged
    // together, and the new-kind box closed. Returns the dialogs that opened on the merge.
    nlohmann::json climb(const std::string& kind);
    // Climbs the first page's kinds up to its top one and turns to the second page; true once
    // the second page is on screen.
    bool climbToSecondPage();

    // The object paths of every object named `name` (active ones only when `activeOnly`).
    std::vector<std::string> pathsNamed(const std::string& name, bool activeOnly = true);
    // Taps the middle of the first active label below `under` whose text is `text`; false
    // when there is none.
    bool tapText(const std::string& under, const std::string& text);
    // The first active object whose name contains `part` below `under` ("" for anywhere).
    std::optional<std::string> findActive(const std::string& part, const std::string& under = "");

  private:
    TempDir saves_{TempDir::Place::Memory};
    std::unique_ptr<DriverSession> driver_;
    std::vector<int> guideSteps_;
};

// Reads an amount text of plain digits ("-12", "600") as a number; 0 for anything else.
std::int64_t amountOf(const nlohmann::json& text);

}  // namespace mubtest
