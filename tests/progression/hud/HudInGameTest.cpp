// The HUD as the started game shows it: its texts in the player's language and its counters
// holding what the player owns once the game is ready.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/GameManager.hpp"
#include "core/ReadinessCounters.hpp"
#include "core/SceneManager.hpp"
#include "data/catalogue/CatalogueServices.hpp"
#include "data/player/DatabaseLinks.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "progression/HUDManager.hpp"
#include "scenes/GameStartup.hpp"
#include "support/TempDir.hpp"

namespace {

class HudInGameTest : public ::testing::Test {
  protected:
    HudInGameTest() : savedServices_(Mub::catalogueServices()) {
        engine_ = std::make_unique<engine::Engine>();
        engine_->extension<engine::AssetSystem>().setDeterministic(true);
    }
    ~HudInGameTest() override {
        engine_.reset();
        Mub::resetDatabaseLinks();
        Mub::catalogueServices() = savedServices_;
    }
    // Starts the game and plays until the gameplay screen is up and "Main" is free (at most
    // 20 s of frames).
    void startAndLoad() {
        Mub::GameStartOptions options;
        options.saveDirectory = dir.path();
        options.generatedDirectory = std::filesystem::path(MUB_TEST_BIN_DIR) / "generated";
        const Mub::CatalogueReport report = Mub::GameStartup::start(*engine_, options);
        ASSERT_TRUE(report.empty()) << report.text();
        auto& counters = engine_->extension<Mub::ReadinessCounters>();
        for (int i = 0; i < 1200; ++i) {
            engine_->tick(1.0 / 60.0);
            Mub::SceneManager* loader = Mub::SceneManager::InstanceRaw();
            if (loader != nullptr && !loader->loading() && loader->currentScene == "MainScene" &&
                counters.ready("Main")) {
                break;
            }
        }
        engine_->tick(1.0 / 60.0);
    }
    const std::string& caption(const std::string& path) {
        engine::SceneObject* found = hud()->inGameHud->find(path);
        EXPECT_NE(found, nullptr) << path;
        return found->getComponent<engine::Label>()->text();
    }
    Mub::HUDManager* hud() { return Mub::HUDManager::InstanceRaw(); }

    mubtest::TempDir dir;
    std::unique_ptr<engine::Engine> engine_;

  private:
    Mub::CatalogueServices savedServices_;
};

TEST_F(HudInGameTest, TheStartedGameShowsTheHudInWordsWithTheOwnedAmounts) {
    startAndLoad();
    ASSERT_NE(hud(), nullptr);
    EXPECT_EQ(caption("BottomBar/Shop/Caption"), "Shop");
    EXPECT_EQ(caption("BottomBar/Zones/Caption"), "Zones");

    Mub::GameManager* manager = Mub::GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    Mub::BaseItemGameInstanced* coins = manager->Database().getItem("Coin");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(caption("TopBar/Coin/Quantity"), coins->QuantityBig().toString());
    // The game manager talks to this HUD about the boosts.
    EXPECT_EQ(Mub::IncomeHud::current(), hud());
}

}  // namespace
