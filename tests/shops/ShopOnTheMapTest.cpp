// The creature shop over the real map pages: a bought creature's egg appears on the page on
// screen only when it belongs there, and is kept on its own page otherwise.

#include <gtest/gtest.h>

#include <any>
#include <string>

#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/ShopDatabase.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "engine/services/HouseAdPlayer.hpp"
#include "map/Creature.hpp"
#include "map/MapTemplates.hpp"
#include "map/scene/MainSceneFixture.hpp"
#include "shops/BoxShopCreature.hpp"

namespace {

class ShopOnTheMapTest : public mubtest::MainSceneFixture {
  protected:
    ShopOnTheMapTest() {
        Mub::registerMapTemplates(engine());
        // No guide and no welcome eggs: only the shop puts eggs on the pages here.
        game().GuideIndex(6);
        Mub::GameManager::saveSetting("First" + game().ZoneChoosed(), false);
    }

    // Eggs holding `kind` that stand as objects on the page on screen.
    int eggObjectsOnScreen(const std::string& kind) {
        int n = 0;
        Mub::MapLayer* layer = scene().CurrentLayer();
        for (Mub::Creature* c : layer->gameObject().getComponentsInChildren<Mub::Creature>()) {
            auto* egg = dynamic_cast<Mub::PackageCreatureInstanceSaved*>(c->info());
            if (egg != nullptr && egg->creature == kind) ++n;
        }
        return n;
    }
    int eggsSaved(const std::string& kind, const std::string& map) {
        int n = 0;
        for (auto* c : database().getAllCreatureInstanceInAdress(game().ZoneChoosed(), map)) {
            auto* egg = dynamic_cast<Mub::PackageCreatureInstanceSaved*>(c);
            if (egg != nullptr && egg->creature == kind) ++n;
        }
        return n;
    }
    std::any offerOf(const std::string& kind) {
        return std::any(
            *catalogue().getZone(game().ZoneChoosed())->shopCreature->getInfoItem(kind));
    }
};

TEST_F(ShopOnTheMapTest, TheEggAppearsOnlyOnItsOwnPage) {
    openPages(2);
    for (int n = 1; n <= 12; ++n) {
        const std::string id = "Mub" + std::to_string(n);
        database().getCreatureInfo(id)->IsUnLock(true);
        database().getZoneInfo(game().ZoneChoosed())->markAdded(id);
    }
    record("Coin").setQuantity("100000000", true);
    build();
    Mub::BoxShopCreature* shop = Mub::buildBoxShopCreature(ui());
    shop->show();
    settle();

    const std::string shown = scene().CurrentLayer()->info()->id;
    // One creature of the page on screen and one of the other page.
    const std::string here = shown == "Map1_1" ? "Mub1" : "Mub7";
    const std::string away = shown == "Map1_1" ? "Mub7" : "Mub1";
    const std::string awayPage = catalogue().getCreature(away)->parentMap->itemID;
    ASSERT_NE(awayPage, shown);

    shop->buyWay1(offerOf(away));
    settle();
    EXPECT_EQ(eggsSaved(away, awayPage), 1);
    EXPECT_EQ(eggObjectsOnScreen(away), 0);
    EXPECT_EQ(scene().CurrentLayer()->info()->id, shown);  // the screen stays where it was

    shop->buyWay1(offerOf(here));
    settle();
    EXPECT_EQ(eggsSaved(here, shown), 1);
    EXPECT_EQ(eggObjectsOnScreen(here), 1);
}

}  // namespace
