// The wheel of fortune at phone size over a plain meadow, landed on three alike after a spin
// paid with a ticket: the machine, its reels, the prize and the buttons. Drawn offscreen from
// the shipped manifest and the build's generated art and compared with its golden
// (MUB_UPDATE_GOLDENS=1 rewrites it).

#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "engine/scene/SceneObject.hpp"
#include "progression/HUDManager.hpp"
#include "rewards/BoxWheelFortune.hpp"
#include "rewards/WheelDialog.hpp"
#include "support/RunningGame.hpp"
#include "support/Screenshot.hpp"
#include "support/ScreenshotStage.hpp"

namespace {

class WheelScreenTest : public mubtest::RunningGame {
  protected:
    WheelScreenTest() {
        Mub::GameManager::addDirtyState("Main");
        Mub::GameManager::removeDirtyState("Main");
        wheel_ = Mub::buildBoxWheelFortune(mubtest::meadowUi(engine()));
        place("Mub2");
        place("Mub3");
        place("Mub4");
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }

    mubtest::ScreenshotStage screen_{engine()};
    Mub::BoxWheelFortune* wheel_ = nullptr;
};

TEST_F(WheelScreenTest, ThreeAlikeAfterATicketSpin) {
    record("TicketSpin").addQuantity(Mub::BigAmount(2), true);
    // Three losing spins behind it: this one lands three alike.
    Mub::GameManager::saveSetting(Mub::BoxWheelFortune::kLoseKey, 3);
    wheel_->show();
    frames(40);
    wheel_->startRollTicket();
    for (int i = 0; i < 60 * 12 && wheel_->spinning(); ++i)
        frame();
    ASSERT_FALSE(wheel_->spinning());
    // The coins of the win have rained down and gone.
    frames(60 * 3);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/wheel_landed.png"));
}

}  // namespace
