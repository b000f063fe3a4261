// The first screen's small hints: the income figure with its unit beside it, what fills the
// merge bar, and when the next egg drops.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/GameManager.hpp"
#include "economy/UnitDefineLevel.hpp"
#include "engine/l10n/Localization.hpp"
#include "engine/render/TextStyle.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "progression/HUDManager.hpp"
#include "progression/NextEggHint.hpp"
#include "support/RunningGame.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace mubtest {
namespace {

// The HUD built in English (the hints are words), "Main" ready and one frame played.
class HudHintsTest : public RunningGame {
  protected:
    HudHintsTest() {
        auto& strings = engine().extension<engine::Localization>();
        strings.setStringsDir(std::filesystem::path(MUB_SOURCE_DIR) / "content" / "strings");
        strings.setLanguage("en");
        // Raising the state and releasing it again leaves "Main" ready before the HUD is built, so
        // the frame at the end can run the hooks that wait for it.
        Mub::GameManager::addDirtyState("Main");
        Mub::GameManager::removeDirtyState("Main");
        ui_ = engine().activeScene().createObject("UI");
        ui_->addComponent<engine::Panel>();
        hud_ = Mub::buildHud(*ui_);
        frame();
    }
    Mub::HUDManager& hud() { return *hud_; }
    engine::SceneObject& ui() { return *ui_; }
    // A wrong path fails the test but returns the root, so the caller still holds a valid object
    // and the message names the path.
    engine::SceneObject& object(const std::string& path) {
        engine::SceneObject* found = ui().find(path);
        EXPECT_NE(found, nullptr) << path;
        return found != nullptr ? *found : ui();
    }
    engine::Label& label(const std::string& path) {
        auto* text = object(path).getComponent<engine::Label>();
        EXPECT_NE(text, nullptr) << path;
        return *text;
    }
    void run(double seconds) {
        // Plays whole frames until at least the given time has passed, so the real time can be up
        // to about one frame longer.
        for (double t = 0; t < seconds; t += kFrame)
            frame();
    }
    // The chosen zone's egg timer, filed when the new game has none yet.
    Mub::TimeCounterInfo& eggTimer() {
        for (const auto& timer : database().timeRestore) {
            if (timer->id == kEggTimer) return *timer;
        }
        // Eight seconds is long enough to outlast the short runs of the countdown test.
        return database().addTime(Mub::TimeCounterInfo(kEggTimer, 8.0));
    }

    // The id names Zone1, so eggTimer matches the chosen zone as long as the test stays there.
    static constexpr const char* kEggTimer = "[Restore]Zone1/EggZone1";

  private:
    engine::SceneObject* ui_ = nullptr;
    Mub::HUDManager* hud_ = nullptr;
};

TEST_F(HudHintsTest, TheIncomeFigureKeepsItsOwnTextAndItsUnitStandsRightAfterIt) {
    // The unit is a label of its own, so setting the figure must leave its text without "/h".
    hud().quanityHour->setText("12.5K");
    EXPECT_EQ(hud().quanityHour->text(), "12.5K");
    const engine::Label& unit = label("HUD/InGameHud/Income/Unit");
    EXPECT_EQ(unit.text(), "/h");
    // However long the figure, it ends where the unit begins.
    EXPECT_EQ(hud().quanityHour->alignment(), engine::TextAlign::Right);
    EXPECT_EQ(unit.alignment(), engine::TextAlign::Left);
    const engine::Rect figure = hud().quanityHour->worldRect();
    const engine::Rect after = unit.worldRect();
    // The two boxes may touch but not overlap, and the gap stays under 20 units. With the figure
    // aligned right and the unit left, the texts meet there whatever their length.
    EXPECT_LE(figure.x + figure.width, after.x);
    EXPECT_LT(after.x - (figure.x + figure.width), 20.0f);
}

TEST_F(HudHintsTest, TheMergeBarSaysHowManyMergesFillIt) {
    ASSERT_NE(hud().timeMixLimit, nullptr);
    const int limit = hud().timeMixLimit->getCurrentUnit();
    // With a limit of 1 the row for limit - 1 would merely repeat the row for zero merges.
    ASSERT_GT(limit, 1);
    struct Case {
        int merges;
        int shown;
    };
    // The last row goes past the limit and the text stops there: with a limit of 10, 13 merges
    // would read "Merge 10/10".
    for (const Case& c :
         std::vector<Case>{{0, 0}, {1, 1}, {limit - 1, limit - 1}, {limit + 3, limit}}) {
        game().MixingTime(c.merges);
        hud().updateTimeMixing();
        EXPECT_EQ(label("HUD/InGameHud/MergeProgress/Hint").text(),
                  "Merge " + std::to_string(c.shown) + "/" + std::to_string(limit))
            << c.merges;
    }
}

TEST_F(HudHintsTest, TheNextEggHintCountsDownTheZonesEggTimerAndHidesWithoutOne) {
    engine::SceneObject& pill = object("HUD/InGameHud/NextEgg/Pill");
    Mub::TimeCounterInfo& timer = eggTimer();
    timer.pauseTime(false);
    // Written straight to the field, which sets the start of the countdown without going through
    // CounterTime.
    timer.counterTime = 1.2;
    run(0.3);
    ASSERT_TRUE(pill.activeSelf());
    // Worked out after the run, because the timer may have moved on meanwhile. An 8 s timer that
    // has counted 1.5 s has 6.5 s left, which reads "0:07".
    const std::string left = Mub::NextEggHint::clockText(timer.destinyIfHave - timer.counterTime);
    EXPECT_EQ(label("HUD/InGameHud/NextEgg/Pill/Time").text(), "Next egg in " + left);

    // The guide holds the timer: its eggs come when the guide says.
    timer.pauseTime(true);
    run(0.3);
    EXPECT_FALSE(pill.activeSelf());
    timer.pauseTime(false);
    run(0.3);
    EXPECT_TRUE(pill.activeSelf());
    // A full page has no egg timer: nothing to wait for.
    database().removeTime(&timer);
    // The timer has been removed from the database, so the reference to it is not used from here
    // on.
    run(0.3);
    EXPECT_FALSE(pill.activeSelf());
}

TEST(NextEggHintClock, ShowsWholeSecondsRoundedUpAsMinutesAndSeconds) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Part seconds round up, so 6.2 reads as 7 and the clock shows zero just when no time is left.
    // Negative and NaN input also give "0:00". Minutes are not split into hours, so 3600 s is
    // "60:00". Infinity is capped at 1,000,000,000 s, which is 16666666 minutes and 40 seconds.
    const std::vector<Case> cases = {{7.0, "0:07"},
                                     {6.2, "0:07"},
                                     {0.01, "0:01"},
                                     {0.0, "0:00"},
                                     {-3.0, "0:00"},
                                     {75.0, "1:15"},
                                     {3600.0, "60:00"},
                                     {std::nan(""), "0:00"},
                                     {std::numeric_limits<double>::infinity(), "16666666:40"}};
    for (const Case& c : cases)
        EXPECT_EQ(Mub::NextEggHint::clockText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace mubtest
