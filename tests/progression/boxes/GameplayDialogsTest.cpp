/*
 * Tests two dialogs on the complete main scene, reached through the shared instances that the
 * game's own code uses. The fixture builds the scene and lets ten frames pass, after which each
 * test opens a dialog and checks the result as time goes by.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.hpp"
#include "economy/BigAmount.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"
#include "progression/BoxCreatureCollection.hpp"
#include "progression/BoxUnlockNewCreature.hpp"
#include "progression/HUDManager.hpp"
#include "progression/InventorySlot.hpp"
#include "scenes/MainSceneBuilder.hpp"
#include "support/RunningGame.hpp"
#include "ui/UIElement.hpp"

namespace mubtest {
namespace {

// The dialogs on the whole gameplay screen, reached the way the rest of the game reaches them.
class GameplayDialogsTest : public RunningGame {
  protected:
    GameplayDialogsTest() {
        Mub::MainSceneBuilder::registerWith(engine());
        Mub::GameManager::addDirtyState("Main");
        Mub::GameManager::removeDirtyState("Main");
        Mub::MainSceneBuilder::build(engine().activeScene());
        for (int i = 0; i < 10; ++i)
            frame();
    }
    void seconds(double s) {
        // Sixty frames make one second, and adding 0.5 rounds to the nearest frame: 0.4 seconds
        // gives 24 frames.
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i)
            frame();
    }
};

TEST_F(GameplayDialogsTest, TheHudsAlbumButtonOpensTheAlbum) {
    Mub::HUDManager* hud = Mub::HUDManager::Instance();
    ASSERT_NE(hud, nullptr);
    hud->showBoxCollectionCreature();
    seconds(0.5);
    EXPECT_TRUE(Mub::BoxCreatureCollection::Instance()->box->gameObject().activeInHierarchy());
}

TEST_F(GameplayDialogsTest, TheCrystalFliesIntoTheHudsOwnCounter) {
    Mub::InventorySlot* counter = nullptr;
    // The loop runs to the end, so the last slot holding crystals is the one kept.
    for (Mub::InventorySlot* slot : engine().findObjectsOfType<Mub::InventorySlot>()) {
        if (slot->ItemID() == "Crystal") counter = slot;
    }
    ASSERT_NE(counter, nullptr) << "the HUD shows a crystal counter";
    const Mub::BigAmount before(owned("Crystal"));
    Mub::BoxUnlockNewCreature::Instance()->show("Mub2");
    seconds(0.4);
    // A Ref turns false once its object is destroyed, so the last check can ask about the flying
    // picture without touching a dead object.
    engine::Ref<engine::SceneObject> flying(counter->gameObject().find("FlyingCrystal"));
    EXPECT_TRUE(flying);
    // The crystal is already credited while its picture is still in flight.
    EXPECT_EQ(Mub::BigAmount(owned("Crystal")), before + Mub::BigAmount(1));
    seconds(1.5);
    EXPECT_FALSE(flying);
}

}  // namespace
}  // namespace mubtest
