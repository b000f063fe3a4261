// The small services of the game manager: the ID generator and the other loose settings, and
// the delayed and end-of-frame actions other components start on it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameManagerFixture.hpp"

namespace {

using Mub::GameManager;

class ServicesTest : public mubtest::GameManagerFixture {
  protected:
    ServicesTest() { startGame(); }
};

TEST_F(ServicesTest, GenerateIDReadTwiceWithoutASetIsTheSame) {
    GameManager::saveSetting("GenerateID", 41);
    EXPECT_EQ(game().GenerateID(), 41);
    EXPECT_EQ(game().GenerateID(), 41);

    // How every maker of a new instance takes an ID.
    const int id = game().GenerateID();
    game().GenerateID(id + 1);
    EXPECT_EQ(game().GenerateID(), 42);
    EXPECT_EQ(GameManager::loadSetting<int>("GenerateID", 0), 42);
    EXPECT_EQ(restart().GenerateID(), 42);
}

TEST_F(ServicesTest, SettingsAreCachedOrReadAsEachOneSays) {
    // The guide step is read once and then cached.
    EXPECT_EQ(game().GuideIndex(), 0);
    GameManager::saveSetting("FirstGuide", 2);
    EXPECT_EQ(game().GuideIndex(), 0);

    // The merge count is read on every access.
    GameManager::saveSetting("MixingTime", 9);
    EXPECT_EQ(game().MixingTime(), 9);
    game().MixingTime(10);
    EXPECT_EQ(GameManager::loadSetting<int>("MixingTime", 0), 10);

    game().ZoneChoosed("Zone4");
    EXPECT_EQ(game().ZoneChoosed(), "Zone4");
    EXPECT_EQ(GameManager::loadSetting<std::string>("ZoneChoosed", ""), "Zone4");
}

TEST_F(ServicesTest, ASettingOfAnotherTypeReadsAsTheDefault) {
    GameManager::saveSetting("MixingTime", "many");
    EXPECT_EQ(game().MixingTime(), 0);
}

TEST_F(ServicesTest, DelayedActionRunsAfterItsGameSeconds) {
    int calls = 0;
    game().delayAction(1.0, [&calls] { ++calls; });
    game().delayAction(1.0, {});  // an empty action is skipped
    runFor(0.9);
    EXPECT_EQ(calls, 0);
    runFor(0.2);
    EXPECT_EQ(calls, 1);
    runFor(2.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(ServicesTest, DelayedActionDiesWithTheGameManager) {
    int calls = 0;
    game().delayAction(1.0, [&calls] { ++calls; });
    game().gameObject().destroy();
    runFor(2.0);
    EXPECT_EQ(calls, 0);
}

// Records when its frame hooks run, and hands an action to the end of the frame.
class FrameRecorder : public engine::Component {
  public:
    std::vector<std::string>* log = nullptr;
    GameManager* manager = nullptr;

  protected:
    void update() override {
        if (handed_) return;
        handed_ = true;
        manager->actionOnEndFrame([this] { log->push_back("end of frame"); });
    }
    void lateUpdate() override { log->push_back("late update"); }

  private:
    bool handed_ = false;
};

TEST_F(ServicesTest, EndOfFrameActionRunsAfterEveryUpdateOfTheSameFrame) {
    std::vector<std::string> log;
    auto* recorder = engine().activeScene().createObject("Recorder")->addComponent<FrameRecorder>();
    recorder->log = &log;
    recorder->manager = &game();
    engine().tick(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"late update", "end of frame"}));
}

TEST(GameManagerStatics, WithoutAnEngineNothingIsSavedAndDefaultsAreRead) {
    ASSERT_EQ(engine::Engine::current(), nullptr);
    GameManager::markDirty(GameManager::kInventoryFile);
    GameManager::saveSetting("MixingTime", 3);
    EXPECT_FALSE(GameManager::isDirty());
    EXPECT_EQ(GameManager::loadSetting<int>("MixingTime", 7), 7);
}

}  // namespace
