/*
 * Plays the game's start frame by frame on a real engine and checks how the scene loader gets from
 * the splash to the main scene. Most tests call startGame, then tick sixtieth-second frames while
 * reading the loader's progress, its block count and the "Main" readiness counter, which has to
 * stay held while a load is under way. The failure and outside services tests build the scene
 * manager directly instead. Catalogue services and database links outlive an engine, so the
 * fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.hpp"
#include "core/ReadinessCounters.hpp"
#include "core/SceneManager.hpp"
#include "data/catalogue/CatalogueServices.hpp"
#include "data/player/DatabaseLinks.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/services/OutsideServices.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "scenes/GameStartup.hpp"
#include "scenes/SplashSceneBuilder.hpp"
#include "support/TempDir.hpp"

namespace {

using Mub::SceneManager;

// The whole start of the game on a real engine: splash, loading screen, main scene, with the
// shipped catalogue and content, the build's generated art and sounds and a temp save folder.
class SceneManagerTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    // Keeps a copy of the process-wide catalogue services before a test can replace them; the
    // destructor writes it back.
    SceneManagerTest() : savedServices_(Mub::catalogueServices()) {
        engine_ = std::make_unique<engine::Engine>();
        engine_->extension<engine::AssetSystem>().setDeterministic(true);
    }
    // The engine goes first, while the links and services its objects may use are still in place;
    // only then are those reset for the next test.
    ~SceneManagerTest() override {
        engine_.reset();
        Mub::resetDatabaseLinks();
        Mub::catalogueServices() = savedServices_;
    }

    void startGame() {
        Mub::GameStartOptions options;
        options.saveDirectory = dir.path();
        options.generatedDirectory = std::filesystem::path(MUB_TEST_BIN_DIR) / "generated";
        const Mub::CatalogueReport report = Mub::GameStartup::start(*engine_, options);
        // A failed ASSERT here leaves only this helper, so the calling test still runs on.
        ASSERT_TRUE(report.empty()) << report.text();
    }
    void frame() { engine_->tick(kFrame); }
    int mainCount() { return engine_->extension<Mub::ReadinessCounters>().count("Main"); }
    SceneManager* loader() { return SceneManager::InstanceRaw(); }

    // What one frame of a load looked like.
    struct Step {
        // snapshot fills this by position, so the order of the fields has to match its list.
        float database, scene, resource, fill;
        bool isStart, loadResource, mainReady;
    };
    Step snapshot() {
        SceneManager& m = *loader();
        return {m.PercentDatabase,
                m.PercentScene,
                m.PercentResource,
                m.process ? m.process->fillAmount() : -1.0f,
                m.isStart,
                m.loadResource,
                engine_->extension<Mub::ReadinessCounters>().ready("Main")};
    }
    // Runs frames until the load started by the splash ends (at most 10 s), recording each.
    std::vector<Step> runLoad() {
        std::vector<Step> steps;
        for (int i = 0; i < 600; ++i) {
            frame();
            // Frames before the loader exists are not recorded, so an empty result means it never
            // appeared.
            if (loader() == nullptr) continue;
            steps.push_back(snapshot());
            // Being idle is not enough to stop: the scene name also has to show that the main
            // scene was reached. On a timeout the steps so far are returned, so callers check
            // loading() themselves.
            if (!loader()->loading() && loader()->currentScene == "MainScene") break;
        }
        return steps;
    }

    mubtest::TempDir dir;
    std::unique_ptr<engine::Engine> engine_;

  private:
    Mub::CatalogueServices savedServices_;
};

TEST_F(SceneManagerTest, MainSceneLoadsInWeightedStagesWithMainHeldThroughout) {
    startGame();
    const std::vector<Step> steps = runLoad();
    ASSERT_FALSE(steps.empty());
    ASSERT_FALSE(loader()->loading()) << "the load never completed";
    EXPECT_FALSE(loader()->failed()) << loader()->failure();
    EXPECT_EQ(engine_->activeScene().name(), "MainScene");

    bool sawCatalogue = false;
    bool sawScene = false;
    for (const Step& s : steps) {
        // The catalogue's share is 0.2 of the bar; seeing it full while the scene is still at 0
        // shows that the stages run one after the other. The small margin absorbs float rounding.
        if (s.database >= 0.2f - 1e-6f && s.scene == 0.0f) sawCatalogue = true;
        if (s.scene >= 0.4f - 1e-6f) {
            sawScene = true;
            // The scene is only counted once the catalogue is fully in.
            EXPECT_FLOAT_EQ(s.database, 0.2f);
        }
        // Nothing may count time or show dialogs while the loader works.
        if (s.isStart) {
            EXPECT_FALSE(s.mainReady);
        }
        EXPECT_LE(s.fill, 1.0f);
    }
    EXPECT_TRUE(sawCatalogue);
    EXPECT_TRUE(sawScene);
    const Step& last = steps.back();
    // The three shares make up the whole bar: with 0.2 for the catalogue and 0.4 for the scene,
    // the resources have to bring at least 0.4.
    EXPECT_GE(last.database + last.scene + last.resource, 1.0f);
    EXPECT_FALSE(last.loadResource);

    // The holds balance: once the timer service has settled its clock, "Main" is free.
    for (int i = 0; i < 600 && mainCount() != 0; ++i)
        frame();
    EXPECT_EQ(mainCount(), 0);
    // The overlay fades out and then stops taking touches.
    for (int i = 0; i < 120; ++i)
        frame();
    EXPECT_FALSE(loader()->overlayShown());
    EXPECT_NEAR(loader()->process->fillAmount(), 1.0f, 1e-4f);
}

TEST_F(SceneManagerTest, AMapPageBlockKeepsTheLoadOpenUntilItIsLowered) {
    startGame();
    // Hold as a map page would while the loader is below 1.
    bool held = false;
    for (int i = 0; i < 600; ++i) {
        frame();
        // The block is set once, on the first frame seen with the load running, before it can
        // complete.
        if (loader() != nullptr && loader()->isStart && !held) {
            loader()->setBlockCount(1);
            held = true;
        }
        // Stops where progress is full and the block is what still holds the load open.
        if (held && loader()->loadResource && loader()->processing() >= 1.0f) break;
    }
    ASSERT_TRUE(held);
    for (int i = 0; i < 60; ++i)
        frame();
    // A full second at complete progress has passed, so a load that ignored the block would have
    // ended by now.
    EXPECT_TRUE(loader()->isStart) << "completed with a block held";
    EXPECT_GT(mainCount(), 0);
    loader()->block(0);
    frame();
    EXPECT_FALSE(loader()->isStart);
}

TEST_F(SceneManagerTest, ASecondLoadOfTheSameSceneKeepsThePreviousScene) {
    startGame();
    runLoad();
    ASSERT_FALSE(loader()->loading());
    EXPECT_EQ(loader()->previousScene, "Home");
    loader()->loadScene("MainScene");
    // The current scene is already "MainScene"; recording it again as the previous one would lose
    // "Home".
    EXPECT_EQ(loader()->previousScene, "Home");
    EXPECT_EQ(loader()->currentScene, "MainScene");
}

TEST_F(SceneManagerTest, AFailedLoadSaysSoOnTheLoadingScreenAndKeepsMainHeld) {
    SceneManager* manager = Mub::SplashSceneBuilder::buildSceneManager(engine_->activeScene());
    frame();
    manager->loadScene("Nowhere");
    // Gives the load two seconds of game time to fail.
    for (int i = 0; i < 120 && !manager->failed(); ++i)
        frame();
    ASSERT_TRUE(manager->failed());
    EXPECT_FALSE(manager->isStart);
    EXPECT_NE(manager->loadingcontent->text().find("Loading failed"), std::string::npos)
        << manager->loadingcontent->text();
    EXPECT_NE(manager->loadingcontent->text().find("Nowhere"), std::string::npos);
    EXPECT_TRUE(manager->loadingcontent->gameObject().activeInHierarchy());
    EXPECT_TRUE(manager->overlayShown());
    // The failed load is over, as isStart shows, yet its hold on "Main" stays, so nothing waiting
    // for "Main" starts behind the error.
    EXPECT_FALSE(engine_->extension<Mub::ReadinessCounters>().ready("Main"));
}

TEST_F(SceneManagerTest, OutsideServicesSwitchOnAnalyticsAndRegisterTheRemoteDefaults) {
    struct Case {
        engine::DependencyStatus status;
        bool available;
    };
    const Case cases[] = {{engine::DependencyStatus::Available, true},
                          {engine::DependencyStatus::UnavailableMissing, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::dependencyStatusName(c.status)));
        // Each case gets its own engine, so defaults registered in the available case cannot show
        // up in the unavailable one.
        auto fresh = std::make_unique<engine::Engine>();
        auto& services = engine::OutsideServices::of(*fresh);
        // Set before the manager is built, so that the check awaited below sees this status.
        services.setSimulatedStatus(c.status);
        SceneManager* manager = Mub::SplashSceneBuilder::buildSceneManager(fresh->activeScene());
        services.waitForCheck();
        EXPECT_EQ(manager->app.load() != nullptr, c.available);
        EXPECT_EQ(services.analyticsCollectionEnabled(), c.available);
        if (c.available) {
            EXPECT_EQ(services.remoteValue("time_delay_ads"), "200,230,240");
            EXPECT_EQ(services.remoteValue("time_magic_case"), "300");
            EXPECT_EQ(services.remoteValue("time_bonus_evo"), "300,1500");
        } else {
            // Without the services the key has no value at all, rather than an empty one.
            EXPECT_FALSE(services.remoteValue("time_delay_ads").has_value());
        }
        fresh.reset();
    }
}

}  // namespace
