/*
 * Checks the rule that hides an object until the chosen zone has unlocked a goal kind. A condition
 * compares the number in the zone's current kind with the number in its goal, then holds or
 * releases the object through the shared ActiveObjectReasons. An object is visible again once no
 * reason is left, so a condition and the guide can hide the same button independently. The
 * component test drives the same conditions through the "Main" readiness state and creature
 * events, and the last test covers how ids are read as numbers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.hpp"
#include "core/KpEventManager.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "progression/ActiveObjectReasons.hpp"
#include "progression/CheckActiveObject.hpp"
#include "progression/ObjectToCheckInfo.hpp"
#include "support/RunningGame.hpp"

namespace mubtest {
namespace {

using Mub::ObjectToCheckInfo;

class CheckActiveObjectTest : public RunningGame {
  protected:
    // Puts the player in `zone` with `current` as the last unlocked kind there.
    void progress(const std::string& zone, const std::string& current) {
        // The zone is chosen first because conditions look at the chosen zone. A zone without a
        // record gets one here, so tests may name zones that a new game has not saved yet.
        game().ZoneChoosed(zone);
        Mub::ZoneInfoSaved* record = database().getZoneInfo(zone);
        if (record == nullptr) {
            record = database().addZoneInfo(std::make_unique<Mub::ZoneInfoSaved>(zone, true));
        }
        record->CurentUnlock(current);
    }
    ObjectToCheckInfo condition(engine::SceneObject& object, const std::string& goal,
                                bool forAllZone) {
        ObjectToCheckInfo info;
        // The condition refers to the object by pointer, so the object has to outlive it.
        info.checkObject = &object;
        info.goalMub = goal;
        info.forAllZone = forAllZone;
        return info;
    }
    Mub::ActiveObjectReasons& reasons() { return Mub::ActiveObjectReasons::of(engine()); }
};

TEST_F(CheckActiveObjectTest, ConditionsShowTheirObjectByTheChosenZonesProgress) {
    // The last two fields differ in the first row alone: Zone2 without forAllZone shows its button
    // although Mub1 has not reached Mub5.
    struct Case {
        const char* zone;
        bool forAllZone;
        const char* current;
        const char* goal;
        bool shown;
        bool reached;  // checkBoolCondition, whatever the zone
    };
    // In the fourth row "Mub12" would sort before "Mub5" as text, but 12 is at least 5, so the
    // goal counts as reached.
    const std::vector<Case> cases = {
        {"Zone2", false, "Mub1", "Mub5", true, false},  // only the first zone is held back
        {"Zone2", true, "Mub4", "Mub5", false, false},
        {"Zone2", true, "Mub5", "Mub5", true, true},
        {"Zone2", true, "Mub12", "Mub5", true, true},  // compared as numbers, not as text
        {"Zone1", false, "Mub4", "Mub5", false, false},
        {"Zone1", false, "Mub6", "Mub5", true, true},
        {"Zone1", false, "", "Mub1", false, false},      // nothing unlocked yet
        {"Zone1", false, "Mub3", "MubX", false, false},  // a goal that is no number never passes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.current + " goal " + c.goal);
        // A new button for each row, so no hiding reason is carried over from the row before.
        engine::SceneObject* button = engine().activeScene().createObject("Button");
        progress(c.zone, c.current);
        const ObjectToCheckInfo info = condition(*button, c.goal, c.forAllZone);
        info.checkCondition();
        EXPECT_EQ(button->activeSelf(), c.shown);
        // The reason list must be empty exactly when the button shows. A leftover reason would
        // keep it hidden later.
        EXPECT_EQ(reasons().reasonsOf(*button).empty(), c.shown);
        EXPECT_EQ(info.checkBoolCondition(), c.reached);
    }
}

TEST_F(CheckActiveObjectTest, AnotherReasonKeepsTheObjectHiddenUntilItIsLiftedToo) {
    engine::SceneObject* button = engine().activeScene().createObject("Button");
    progress("Zone1", "Mub2");
    const ObjectToCheckInfo info = condition(*button, "Mub3", false);
    // The guide takes its hold before the condition is checked, so from here on the button has two
    // separate reasons to be hidden.
    reasons().ActiveObject(button, "Guide", false);
    info.checkCondition();
    EXPECT_FALSE(button->activeSelf());

    progress("Zone1", "Mub3");
    // Mub3 equals the goal, which is enough to pass. The condition withdraws its own reason and
    // must leave the guide's alone.
    info.checkCondition();
    EXPECT_FALSE(button->activeSelf()) << "the guide still holds it";
    EXPECT_EQ(reasons().reasonsOf(*button), std::vector<std::string>{"Guide"});
    reasons().ActiveObject(button, "Guide", true);
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(CheckActiveObjectTest, ChecksOnceTheMainSceneIsReadyAndOnEveryCreatureEvent) {
    // Raised before the checker is switched on, so that the checker finds the main scene not ready
    // and has to wait.
    Mub::GameManager::addDirtyState("Main");
    progress("Zone1", "Mub2");
    engine::SceneObject* button = engine().activeScene().createObject("Button");
    engine::SceneObject* holder = engine().activeScene().createObject("Checker");
    // The holder stays off while the component is added and given its list, so the checker is not
    // enabled before it has something to check.
    holder->setActive(false);
    auto* checker = holder->addComponent<Mub::CheckActiveObject>();
    checker->checkObjects.push_back(condition(*button, "Mub3", false));
    holder->setActive(true);
    frame();
    frame();
    EXPECT_TRUE(button->activeSelf()) << "nothing is checked before the main scene is ready";

    Mub::GameManager::removeDirtyState("Main");
    frame();
    EXPECT_FALSE(button->activeSelf());

    progress("Zone1", "Mub3");
    // No frame is played after the event: the checker has to react while the event is being
    // raised.
    KepaEngine::Tools::KpEventManager::TriggerEvent(Mub::AddCreatureEvent{});
    EXPECT_TRUE(button->activeSelf());

    holder->setActive(false);  // switched off: it hears nothing
    // Mub1 is below the goal, so a checker that still listened would hide the button.
    progress("Zone1", "Mub1");
    KepaEngine::Tools::KpEventManager::TriggerEvent(Mub::AddCreatureEvent{});
    EXPECT_TRUE(button->activeSelf());
}

TEST(CreatureNumberTest, ReadsTheDigitsAfterTheCreatureWord) {
    struct Case {
        const char* id;
        std::optional<long long> number;
    };
    // What follows the word must be digits to the end: leading zeros are dropped, a repeated word
    // is skipped, and a missing number, a trailing letter or another word gives no number.
    const std::vector<Case> cases = {
        {"Mub1", 1},
        {"Mub042", 42},
        {"MubMub7", 7},
        {"Mub", std::nullopt},
        {"Mub3a", std::nullopt},
        {"", std::nullopt},
        {"Egg5", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObjectToCheckInfo::creatureNumber(c.id), c.number) << c.id;
}

}  // namespace
}  // namespace mubtest
