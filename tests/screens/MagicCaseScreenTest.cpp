// The magic case at phone size over a plain meadow: the preview of its prizes, and the case
// just landed with its prize swelling out of the window. Drawn offscreen from the shipped
// manifest and the build's generated art and compared with their goldens
// (MUB_UPDATE_GOLDENS=1 rewrites them).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/GameManager.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/services/HouseAdPlayer.hpp"
#include "rewards/BoxMagicCase.hpp"
#include "rewards/BoxMagicCaseContain.hpp"
#include "rewards/RewardDialogs.hpp"
#include "support/RunningGame.hpp"
#include "support/Screenshot.hpp"
#include "support/ScreenshotStage.hpp"
#include "ui/UIElement.hpp"

namespace {

class MagicCaseScreenTest : public mubtest::RunningGame {
  protected:
    MagicCaseScreenTest() {
        Mub::GameManager::addDirtyState("Main");
        Mub::GameManager::removeDirtyState("Main");
        Mub::buildRewardDialogs(mubtest::meadowUi(engine()));
        engine::HouseAdPlayer::of(engine()).setLoaded(true);
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Saves what is on screen to MUB_SHOTS_DIR/`name`, when that is set (to look at frames
    // that are not compared).
    void keep(const std::string& name) {
        if (const char* folder = std::getenv("MUB_SHOTS_DIR")) {
            screen_.renderer.savePng(std::string(folder) + "/" + name);
        }
    }

    mubtest::ScreenshotStage screen_{engine()};
};

TEST_F(MagicCaseScreenTest, ThePreviewListsEveryPrize) {
    place("Mub2");
    place("Mub3");
    engine().findObjectOfType<Mub::BoxMagicCaseContain>(true)->container->show();
    frames(40);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/magic_case_preview.png"));
}

TEST_F(MagicCaseScreenTest, TheCaseLandsOnItsPrize) {
    place("Mub2");
    place("Mub3");
    Mub::BoxMagicCase& box = *engine().findObjectOfType<Mub::BoxMagicCase>(true);
    box.container->show();
    frames(40);
    keep("case_ready.png");
    box.startRoll();
    for (int i = 0; i < 10 * 60 && !box.given(); ++i) {
        frame();
        if (i % 20 == 10) keep("case_roll_" + std::to_string(i) + ".png");
    }
    ASSERT_TRUE(box.given());
    frames(12);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/magic_case.png"));
}

}  // namespace
