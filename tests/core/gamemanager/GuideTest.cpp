// The first-play guide: what each step does and where it moves the guide.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameManagerFixture.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace {

using Mub::GameManager;

class GuideTest : public mubtest::GameManagerFixture {
  protected:
    GuideTest() {
        startGame();
        button = engine().activeScene().createObject("Button")->addComponent<engine::BoxCollider>();
        Mub::TimeCounterInfo egg("[Restore]Zone1/EggZone1", 300.0);
        egg.firstTimeAdd = 10.0;
        eggTimer = &game().Database().addTime(egg);
    }

    // Makes "Main" ready, as the loaders do once they are done.
    void loadersDone() {
        GameManager::addDirtyState("Main");
        GameManager::removeDirtyState("Main");
    }
    // Runs one pass of the guide to its end.
    void runGuide() {
        game().startRoutine(game().checkGuide());
        runFor(kFrame);
    }

    engine::BoxCollider* button = nullptr;
    Mub::TimeCounterInfo* eggTimer = nullptr;
};

TEST_F(GuideTest, StepsRunInOrderAndWaitAtFourForThePlayer) {
    loadersDone();
    game().GuideIndex(0);

    runGuide();  // 0: everything is switched off, the first egg waits
    EXPECT_EQ(game().GuideIndex(), 1);
    EXPECT_FALSE(button->enabled());
    EXPECT_TRUE(eggTimer->pause);

    runGuide();  // 1: the egg is due at once
    EXPECT_EQ(game().GuideIndex(), 2);
    EXPECT_FALSE(eggTimer->pause);
    EXPECT_DOUBLE_EQ(eggTimer->firstTimeAdd, 10.0 - 300.0);

    runGuide();
    EXPECT_EQ(game().GuideIndex(), 3);
    runGuide();  // 3: the hand shows where to press
    EXPECT_EQ(game().GuideIndex(), 4);
    runGuide();
    runGuide();
    EXPECT_EQ(game().GuideIndex(), 4);
    EXPECT_FALSE(button->enabled());

    game().GuideIndex(5);  // the map page, when the player presses a creature
    runGuide();
    EXPECT_EQ(game().GuideIndex(), 6);
    EXPECT_TRUE(button->enabled());

    runGuide();
    EXPECT_EQ(game().GuideIndex(), 6);
    EXPECT_EQ(GameManager::loadSetting<int>("FirstGuide", -1), 6);
}

TEST_F(GuideTest, ResumedGuideSwitchesBackWhatWasStoredAndEnds) {
    loadersDone();
    game().deActiveBehaviors("FirstGuide0", {button});
    game().GuideIndex(5);
    runGuide();
    EXPECT_TRUE(button->enabled());
    EXPECT_EQ(game().GuideIndex(), 6);
}

TEST_F(GuideTest, WaitsUntilMainIsReady) {
    GameManager::addDirtyState("Main");
    game().GuideIndex(0);
    game().startRoutine(game().checkGuide());
    runFor(1.0);
    EXPECT_EQ(game().GuideIndex(), 0);
    EXPECT_TRUE(button->enabled());

    GameManager::removeDirtyState("Main");
    runFor(kFrame);
    EXPECT_EQ(game().GuideIndex(), 1);
    runFor(1.0);
    EXPECT_EQ(game().GuideIndex(), 1);  // one step per run
}

TEST_F(GuideTest, AnotherZonesEggIsLeftAlone) {
    loadersDone();
    game().ZoneChoosed("Zone2");
    game().GuideIndex(0);
    runGuide();
    EXPECT_EQ(game().GuideIndex(), 1);
    EXPECT_FALSE(eggTimer->pause);
}

TEST(GuideColliders, SwitchingOffUnderAnIdKeepsTheFirstSetAndSkipsDestroyedOnes) {
    engine::Engine engine;
    engine::SceneObject* holder = engine.activeScene().createObject("Holder");
    holder->setActive(false);  // the switching needs no start-up
    GameManager* manager = holder->addComponent<GameManager>();
    auto* first = engine.activeScene().createObject("A")->addComponent<engine::BoxCollider>();
    auto* second = engine.activeScene().createObject("B")->addComponent<engine::BoxCollider>();
    auto* gone = engine.activeScene().createObject("C")->addComponent<engine::BoxCollider>();

    manager->deActiveBehaviors("Shop", {first, gone});
    manager->deActiveBehaviors("Shop", {second});  // already stored: ignored
    EXPECT_FALSE(first->enabled());
    EXPECT_TRUE(second->enabled());

    gone->gameObject().destroy();
    engine.tick(1.0 / 60.0);
    manager->ActiveBehaviors("Shop");
    manager->ActiveBehaviors("Unknown");
    EXPECT_TRUE(first->enabled());

    // The ID stays stored, so it cannot be switched off again.
    manager->deActiveBehaviors("Shop", {first});
    EXPECT_TRUE(first->enabled());
}

}  // namespace
