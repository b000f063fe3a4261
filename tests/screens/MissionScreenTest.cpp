// The mission dialog at phone size over a plain meadow: its welcome, the list of missions with
// their lengths and rewards, and a running mission with its time left. Drawn offscreen from the
// shipped manifest and the build's generated art and compared with their goldens
// (MUB_UPDATE_GOLDENS=1 rewrites them).

#include <gtest/gtest.h>

#include "core/GameManager.hpp"
#include "data/catalogue/ItemMissionObject.hpp"
#include "missions/BoxManagerMission.hpp"
#include "missions/MissionDialogs.hpp"
#include "missions/MissionRules.hpp"
#include "rewards/RewardDialogs.hpp"
#include "support/RunningGame.hpp"
#include "support/Screenshot.hpp"
#include "support/ScreenshotStage.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "ui/UIElement.hpp"

namespace {

class MissionScreenTest : public mubtest::RunningGame {
  protected:
    MissionScreenTest() {
        Mub::GameManager::addDirtyState("Main");
        Mub::GameManager::removeDirtyState("Main");
        // A page that earns, so the coin rewards read as a player's would.
        for (int i = 0; i < 4; ++i)
            place("Mub5");
        engine::SceneObject& ui = mubtest::meadowUi(engine());
        Mub::buildRewardDialogs(ui);
        box_ = Mub::buildMissionDialogs(ui);
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }

    Mub::BoxManagerMission* box_ = nullptr;
    mubtest::ScreenshotStage screen_{engine()};
};

TEST_F(MissionScreenTest, NoMissionRunsYet) {
    box_->show();
    frames(40);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/missions_start.png"));
}

TEST_F(MissionScreenTest, TheListOfMissions) {
    box_->show();
    frames(2);
    box_->showList();
    frames(40);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/missions_list.png"));
}

TEST_F(MissionScreenTest, AMissionUnderWay) {
    const Mub::ItemMissionObject& cave = *catalogue().missionContainer.at(2);
    Mub::TimeCounterInfo timer(Mub::MissionRules::timerID(cave), cave.timeMission);
    timer.counterTime = 3475;
    database().addTime(timer);
    box_->show();
    frames(40);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/missions_running.png"));
}

}  // namespace
