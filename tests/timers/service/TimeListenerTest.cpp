/*
 * Runs timer labels against a live timer service and checks the text they show, the call they make
 * when their timer is removed, and which rows take themselves away. SetUp() saves four timers,
 * starts the game, picks a zone and lets one frame deliver the net time, so a test begins with the
 * service running. Tests then build a label and either push its timer by hand with CounterTime()
 * or let frames pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "TimerWorld.hpp"
#include "core/GameEvents.hpp"
#include "core/KpEventManager.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/Label.hpp"
#include "timers/TimeListener.hpp"

namespace Mub {
namespace {

using KepaEngine::Tools::KpEventManager;
using mubtest::timerJson;
using mubtest::TimerWorld;

class TimeListenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.saveTimers({timerJson("[Mission]a", 10, 100), timerJson("[Block]b", 0, 50),
                          timerJson("[Restore]Zone1/EggZone1", 0, 30),
                          timerJson("[Restore]Zone2/EggZone2", 0, 30)});
        // The saved timers must be on disk before this call. answerTime() comes after it because
        // an answer given while no request waits is dropped.
        world.start();
        GameManager::Instance()->ZoneChoosed("Zone1");
        world.net->answerTime(TimerWorld::kNetTime);
        world.frame();
    }

    // Puts a row with a label for `listenID` under a grid object, as a list dialog does.
    TimeListener* row(const std::string& listenID) {
        engine::SceneObject* grid = world.engine->activeScene().createObject("Grid");
        engine::SceneObject* item = grid->createChild("Row");
        // Built switched off, so the component is not enabled before it has its listenID and
        // callback; the setActive(true) below starts it.
        item->setActive(false);
        auto* label = item->addComponent<TimeListener>();
        label->listenID = listenID;
        label->timeLbl = [this](const std::string& text) { shown.push_back(text); };
        item->setActive(true);
        return label;
    }

    TimerWorld world;
    std::vector<std::string> shown;
};

TEST_F(TimeListenerTest, ShowsTheTimeLeftOnItsOwnTimer) {
    TimeListener* label = row("[Mission]a");
    struct Case {
        double destiny;
        double counted;
        std::string text;
    };
    const Case cases[] = {
        {3735.7, 10, "1H 2M 5S"},
        {100, 99.5, "0H 0M 0S"},  // half a second left reads as nothing left
        {50, 80, "0H 0M 0S"},     // past its target: never a negative time
        {-1, 5, "0H 0M 0S"},      // no target at all
        {90061, 0, "1H 1M 1S"},   // only the part below a day
    };
    TimeCounterInfo* timer = world.timer("[Mission]a");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The target goes in first, since CounterTime() triggers the rewrite of the label. That
        // call sets the count rather than adding to it: 3735.7 - 10 leaves 3725.7 s, which is 3600
        // + 120 + 5.7.
        timer->destinyIfHave = c.destiny;
        timer->CounterTime(c.counted);
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(shown.back(), c.text);
    }

    // Another timer's events leave the label alone.
    const auto before = shown.size();
    world.timer("[Block]b")->CounterTime(3);
    EXPECT_EQ(shown.size(), before);
}

TEST_F(TimeListenerTest, CountsDownAsTheServiceCounts) {
    TimeListener* label = row("[Block]b");
    // Sixty frames of 1/60 s make about one second. Anything just over it leaves 48.9 s and
    // truncates to 48, where exactly one second would read 49.
    world.frame(60);
    EXPECT_EQ(label->text(), "0H 0M 48S");  // 50 s target, a little over one second counted
}

TEST_F(TimeListenerTest, TellsWhenItsTimerIsRemoved) {
    int timeOuts = 0;
    TimeListener* label = row("[Mission]a");
    label->onTimeOut = [&timeOuts] { ++timeOuts; };
    world.database().removeTime(world.timer("[Block]b"));
    EXPECT_EQ(timeOuts, 0);
    world.database().removeTime(world.timer("[Mission]a"));
    EXPECT_EQ(timeOuts, 1);
}

TEST_F(TimeListenerTest, ARowForATimerThatCannotTickGoesAway) {
    struct Case {
        std::string listenID;
        bool stays;
    };
    const Case cases[] = {
        {"[Mission]a", true},
        {"[Restore]Zone1/EggZone1", true},
        {"", true},                          // nothing to listen to: an empty label stays
        {"[Mission]gone", false},            // no such timer
        {"[Restore]Zone2/EggZone2", false},  // another zone's timer
    };
    // Proves that the timer exists, so its row goes because SetUp() chose Zone1 and not because
    // the id is unknown.
    ASSERT_NE(world.timer("[Restore]Zone2/EggZone2"), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listenID);
        TimeListener* label = row(c.listenID);
        // The reference turns false once the object is destroyed, so it can still be tested after
        // the frame, when a plain pointer would dangle.
        const engine::Ref<engine::SceneObject> item(&label->gameObject());
        const bool subscribed =
            KpEventManager::SubscriptionExists(std::type_index(typeid(TimeEvent)), label);
        EXPECT_EQ(subscribed, c.stays);
        if (!c.stays) {
            EXPECT_FALSE(item->activeSelf());
        }
        world.frame();
        EXPECT_EQ(static_cast<bool>(item), c.stays);
    }
}

TEST_F(TimeListenerTest, TheGridClosesTheGapOfARowThatWent) {
    // A list dialog fills its rows while closed and lays them out; opening it enables them.
    engine::SceneObject* list = world.engine->activeScene().createObject("List");
    list->setActive(false);
    auto* grid = list->addComponent<engine::Grid>();
    grid->arrangement = engine::Arrangement::Vertical;
    grid->cellHeight = 100;
    std::vector<engine::SceneObject*> rows;
    for (const char* id : {"[Mission]a", "[Mission]gone", "[Block]b"}) {
        engine::SceneObject* item = list->createChild(id);
        item->addComponent<TimeListener>()->listenID = id;
        rows.push_back(item);
    }
    // Three rows at 100 each put the last one at 2 * 100 below the start.
    grid->reposition();
    EXPECT_EQ(rows[2]->localPosition().y, -200);

    // No frame runs before the checks: enabling the list must drop the middle row and move the
    // last one up to index 1, at -100, within this call.
    list->setActive(true);
    EXPECT_EQ(grid->childList(), (std::vector<engine::SceneObject*>{rows[0], rows[2]}));
    EXPECT_EQ(rows[2]->localPosition().y, -100);
}

TEST_F(TimeListenerTest, ShowsItsTextOnALabelWidget) {
    engine::SceneObject* item = world.engine->activeScene().createObject("Row");
    item->setActive(false);
    auto* listener = item->addComponent<TimeListener>();
    listener->listenID = "[Mission]a";
    auto* label = item->createChild("Time")->addComponent<engine::Label>();
    listener->showOn(label);
    item->setActive(true);
    world.frame();
    EXPECT_EQ(label->text(), listener->text());
    // About 90 s are left (target 100, saved count 10), so the minute is certain; the seconds
    // depend on the frames run and are cut off.
    EXPECT_EQ(label->text().substr(0, 6), "0H 1M ");

    label->gameObject().destroy();
    world.frame(2);  // a label that went is simply not written to
    EXPECT_NE(listener->text(), "");
}

}  // namespace
}  // namespace Mub
