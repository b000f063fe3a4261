// The starter kit and the VIP membership at phone size, each over a plain meadow. Drawn
// offscreen from the shipped manifest and the build's generated art and compared with their
// goldens (MUB_UPDATE_GOLDENS=1 rewrites them).

#include <gtest/gtest.h>

#include "core/GameManager.hpp"
#include "data/catalogue/ShopItemInfo.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/services/TestStore.hpp"
#include "rewards/BoxVip.hpp"
#include "rewards/RewardDialogs.hpp"
#include "rewards/VipDialogs.hpp"
#include "shops/BoxPackageInApp.hpp"
#include "shops/PackageDialogs.hpp"
#include "support/RunningGame.hpp"
#include "support/Screenshot.hpp"
#include "support/ScreenshotStage.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace {

// Each test gets its own fixture, so a timer or an opened dialog from one never shows in the
// other's picture.
class OfferScreensTest : public mubtest::RunningGame {
  protected:
    OfferScreensTest() {
        Mub::GameManager::addDirtyState("Main");
        Mub::GameManager::removeDirtyState("Main");
        // The store is filled before the dialogs are built and the first frames run, so both can
        // already read these titles and prices.
        engine::TestStore::of(engine()).setProducts(
            {{"starterkit", engine::ProductKind::NonConsumable, "Starter kit", "$2.99"},
             {"vip", engine::ProductKind::Subscription, "VIP membership (weekly)", "$4.99"}});
        engine::SceneObject& ui = mubtest::meadowUi(engine());
        Mub::buildRewardDialogs(ui);
        Mub::buildPackageDialogs(ui);
        Mub::buildVipDialogs(ui);
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }

    // Initialised after the RunningGame base but before the constructor body, so engine() is
    // usable here and the stage exists when the dialogs are built; it is also destroyed before the
    // engine's owner.
    mubtest::ScreenshotStage screen_{engine()};
};

TEST_F(OfferScreensTest, TheStarterKitWithTenHoursLeft) {
    // The key comes from the dialog's own timerID, so the test follows any change to its format.
    Mub::TimeCounterInfo timer(Mub::BoxPackageInApp::timerID("StarterKit", "Zone1"),
                               Mub::BoxPackageInApp::kOfferSeconds);
    // 50400 + 1234 = 51634 seconds, or 14 h 20 min 34 s, set before the timer is handed to the
    // database.
    timer.counterTime = 14 * 3600 + 1234;
    database().addTime(timer);
    engine().findObjectOfType<Mub::BoxPackageInApp>(true)->showData(catalogue().startedKit);
    frames(40);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/starter_kit.png"));
}

TEST_F(OfferScreensTest, TheVipMembershipForANonMember) {
    engine().findObjectOfType<Mub::BoxVip>(true)->show();
    // The golden holds the dialog as it stands 40 frames after show(), so another count may change
    // the picture.
    frames(40);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/vip.png"));
}

}  // namespace
