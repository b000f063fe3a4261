#include <gtest/gtest.h>

#include "shops/BoxUpgrade.hpp"
#include "support/RunningGame.hpp"
#include "support/Screenshot.hpp"
#include "support/ScreenshotStage.hpp"

namespace {

// The upgrade dialog drawn offscreen from the shipped manifest and the build's generated art,
// over a plain backdrop, with upgrades at the start, half-way and at their limit.
class UpgradeScreenTest : public mubtest::RunningGame {
  protected:
    mubtest::ScreenshotStage screen_{engine()};
};

TEST_F(UpgradeScreenTest, FourUpgradesOneAtItsLimit) {
    record("UpgradeEggTime").CurrentLevel(2);
    record("UpgradeBank").CurrentLevel(4);
    record("UpgradeMixing").CurrentLevel(1);

    Mub::BoxUpgrade* box = Mub::buildBoxUpgrade(mubtest::meadowUi(engine()));
    frame();
    box->show();
    // The fade in ends.
    for (int i = 0; i < 40; ++i)
        frame();
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/upgrade.png"));
}

}  // namespace
