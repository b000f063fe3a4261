// The catalogue's hooks answered by the running game, however the game was started.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CatalogueServicesInstall.hpp"
#include "core/GameManager.hpp"
#include "core/SaveRouting.hpp"
#include "data/catalogue/CatalogueServices.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/DatabaseLinks.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Random.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "support/TempDir.hpp"

namespace {

using Mub::CatalogueServices;
using Mub::catalogueServices;

// Every test here begins with no hooks installed. catalogueServices() returns a reference to
// shared state, so the fixture keeps a copy, clears the shared object and puts the copy back at
// the end; otherwise one test's hooks would leak into the next.
class CatalogueHooksTest : public ::testing::Test {
  protected:
    // The copy is taken in the initialiser list, before the body clears the hooks. Saving later
    // would keep the empty set.
    CatalogueHooksTest() : saved_(catalogueServices()) {
        catalogueServices() = CatalogueServices{};
        Mub::SaveRouting::of(engine).openFolder(dir.path());
    }
    ~CatalogueHooksTest() override {
        // A destructor body runs before the members are destroyed, so links and hooks are put back
        // while the engine still exists.
        Mub::resetDatabaseLinks();
        catalogueServices() = saved_;
    }
    Mub::GameManager& startGame() {
        return *engine.activeScene().createObject("GameManager")->addComponent<Mub::GameManager>();
    }

    // Declared before the engine and so destroyed after it: the save folder outlives the game that
    // uses it.
    mubtest::TempDir dir;
    engine::Engine engine;

  private:
    CatalogueServices saved_;
};

TEST_F(CatalogueHooksTest, WithoutHooksTheCatalogueAnswersHarmlessly) {
    // With no random hook the draw falls back to the lower bound, so 3 to 9 gives 3.
    EXPECT_EQ(Mub::catalogueRandom(3, 9), 3);
    Mub::installCatalogueServices();
    // No game manager yet: nothing to ask, so nothing is reached or owned.
    EXPECT_EQ(catalogueServices().levelOfItem("UpgradeEgg"), 0);
    EXPECT_EQ(catalogueServices().totalGoldGrowthCurrentZone(), "0");
    EXPECT_TRUE(catalogueServices().unlockedChainOfChosenZone().empty());
    EXPECT_FALSE(catalogueServices().creatureGoalReached("Mub1"));
}

TEST_F(CatalogueHooksTest, TheGameManagerFillsInWhatTheStartLeftUnset) {
    int testLevels = 0;
    catalogueServices().levelOfItem = [&](const std::string&) { return ++testLevels; };
    Mub::GameManager& game = startGame();

    // A reference, not a copy, so it also shows hooks installed later in the test.
    CatalogueServices& services = catalogueServices();
    EXPECT_EQ(services.levelOfItem("UpgradeEgg"), 1);  // the test's own hook stays
    ASSERT_TRUE(services.numberBoughtOfItem);
    game.Database().getItem("GoldPackSmall")->boughtNumber = 4;
    EXPECT_EQ(services.numberBoughtOfItem("GoldPackSmall"), 4);
    ASSERT_TRUE(services.randomRange);
    // Equal seeds give equal sequences. The values match only if the hook draws from the engine's
    // own generator and nothing else draws from it first.
    engine.random().seed(3);
    engine::Random same(3);
    EXPECT_EQ(Mub::catalogueRandom(0, 1000), same.range(0, 1000));

    Mub::installCatalogueServices();  // the game start's full install replaces it
    game.Database().getItem("UpgradeEgg")->CurrentLevel(2);
    EXPECT_EQ(services.levelOfItem("UpgradeEgg"), 2);
}

TEST_F(CatalogueHooksTest, AGoalIsReachedOnceTheChosenZonesFrontierGetsThere) {
    Mub::GameManager& game = startGame();
    Mub::ZoneInfoSaved* zone = game.Database().getZoneInfo("Zone1");
    struct Case {
        const char* frontier;
        const char* goal;
        bool reached;
    };
    // An empty frontier reaches nothing, and an equal kind counts as reached. Mub10 against Mub9
    // shows that the numbers are compared: as text, "Mub10" sorts before "Mub9".
    const Case cases[] = {{"", "Mub1", false},
                          {"Mub4", "Mub5", false},
                          {"Mub5", "Mub5", true},
                          {"Mub10", "Mub9", true},
                          {"Mub10", "Mub100", false}};
    for (const Case& c : cases) {
        zone->CurentUnlock(c.frontier);
        EXPECT_EQ(Mub::chosenZoneReached(c.goal), c.reached) << c.frontier << " " << c.goal;
    }
    // Only the chosen zone's frontier counts.
    game.ZoneChoosed("Zone2");
    // Zone1's frontier is still Mub10 from the last case and would reach Mub5, so false shows that
    // Zone2 is the zone being read.
    EXPECT_FALSE(Mub::chosenZoneReached("Mub5"));
}

}  // namespace
