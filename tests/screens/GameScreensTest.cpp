#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "audio/BoxSetting.hpp"
#include "audio/GamePreferences.hpp"
#include "audio/SoundSwitches.hpp"
#include "core/SaveRouting.hpp"
#include "core/SceneManager.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "scenes/MainSceneBuilder.hpp"
#include "scenes/SplashSceneBuilder.hpp"
#include "support/OfflineNetTime.hpp"
#include "support/Screenshot.hpp"
#include "support/ScreenshotStage.hpp"
#include "support/TempDir.hpp"
#include "ui/UIElement.hpp"

namespace {

// The game's screens drawn offscreen from the shipped manifest and the build's generated art,
// each held still (no load running, no animation half way) and compared with its golden.
class GameScreensTest : public ::testing::Test {
  protected:
    GameScreensTest() {
        engine_ = std::make_unique<engine::Engine>();
        screen_.emplace(*engine_);
        Mub::SaveRouting::of(*engine_).openFolder(dir.path());
    }
    ~GameScreensTest() override {
        screen_.reset();
        engine_.reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->tick(1.0 / 60.0);
    }

    mubtest::TempDir dir;
    mubtest::OfflineNetTime offline;
    std::optional<mubtest::ScreenshotStage> screen_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(GameScreensTest, LoadingScreenHalfWay) {
    Mub::SceneManager* manager = Mub::SplashSceneBuilder::buildSceneManager(engine_->activeScene());
    frames(1);
    manager->fadeLayout->setAlpha(1.0f);
    manager->process->setFillAmount(0.5f);
    frames(1);
    EXPECT_TRUE(mubtest::matchesGolden(screen_->renderer, "screens/golden/loading.png"));
}

TEST_F(GameScreensTest, SettingsDialogOverTheMainScene) {
    Mub::MainSceneBuilder::build(engine_->activeScene());
    frames(1);
    auto* box = engine_->findObjectOfType<Mub::BoxSetting>(true);
    ASSERT_NE(box, nullptr);
    // The player's switches: sound off, music and vibration on.
    auto prefs = std::make_shared<Mub::PrefsSoundSwitches>(
        KepaEngine::Audio::GamePreferences::of(*engine_).prefs());
    prefs->SfxOn(false);
    box->switches = prefs;
    box->container->showActive(true);
    frames(3);
    // A new release must not break the picture: the version shown is held still.
    box->labelVersion->setText("Version: 0.1.0");
    frames(1);
    EXPECT_TRUE(mubtest::matchesGolden(screen_->renderer, "screens/golden/settings.png"));
}

}  // namespace
