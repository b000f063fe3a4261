// The two evolution offers on a running game: the bonus that trades a new creature for an
// egg two kinds further (placed on that kind's own page) for a watched advertisement, and the
// pack that gives a zone its first twelve kinds, the era choice and two pages.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/catalogue/CreatureItem.hpp"
#include "data/player/CreatureInstanceSaved.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "engine/services/HouseAdPlayer.hpp"
#include "engine/services/TestStore.hpp"
#include "engine/ui/Button.hpp"
#include "progression/BoxBonusEvolutionMub.hpp"
#include "progression/BoxEvolutionPack.hpp"
#include "progression/EvolutionDialogs.hpp"
#include "progression/boxes/ProgressionGame.hpp"
#include "ui/UIElement.hpp"

namespace {

using Mub::BoxBonusEvolutionMub;
using Mub::BoxEvolutionPack;

// Adds the two offer dialogs to the game and puts advertisements and purchases under the test's
// control.
class EvolutionOffersTest : public mubtest::ProgressionGame {
  protected:
    EvolutionOffersTest() {
        Mub::buildEvolutionDialogs(*ui, nullptr);
        // Without an automatic outcome a video stays on screen until the test calls finish(),
        // which makes the time before the reward observable.
        ads().setAutoOutcome(std::nullopt);
        // A video is ready from the start, so only the test about waiting has to deal with
        // loading.
        ads().setLoadSeconds(0);
        ads().setLoaded(true);
        // The product has to be known to the store before the pack is shown, as its price label is
        // expected to read this price.
        store().setProducts(
            {{"evolutionpack", engine::ProductKind::NonConsumable, "Evolution Pack", "$4.99"}});
        frame();
    }

    engine::HouseAdPlayer& ads() { return engine::HouseAdPlayer::of(engine()); }
    engine::TestStore& store() { return engine::TestStore::of(engine()); }
    // The result is dereferenced unchecked, so these lookups rely on the constructor having built
    // the dialogs.
    BoxBonusEvolutionMub& bonus() { return *engine().findObjectOfType<BoxBonusEvolutionMub>(true); }
    BoxEvolutionPack& pack() { return *engine().findObjectOfType<BoxEvolutionPack>(true); }
    const Mub::CreatureItem* kindOf(const std::string& id) { return catalogue().getCreature(id); }
    bool open(const BoxBonusEvolutionMub& box) { return box.gameObject().activeInHierarchy(); }

    // The zone's first page grown to Mub5 and its second page opened with Mub7.
    void twoPagesOpen() {
        // Mub1 to Mub8 are both unlocked for the player and marked as added in the zone, which
        // covers Mub5 and the egg's Mub7.
        for (int i = 1; i <= 8; ++i) {
            kind("Mub" + std::to_string(i)).IsUnLock(true);
            zone().markAdded("Mub" + std::to_string(i));
        }
        zone().addLeader("Map1_2", "Mub7");
        // Comes last, so the recalculation sees the kinds and the leader added above.
        database().calculateCurrentUnlock("Zone1");
    }
    // Returns the egg standing on `map` that hatches `kind`, or none.
    Mub::PackageCreatureInstanceSaved* eggOn(const std::string& map, const std::string& kind) {
        for (Mub::CreatureInstanceSaved* c :
             database().getAllCreatureInstanceInAdress("Zone1", map)) {
            // Creatures and eggs stand in the same list, and the cast filters out the plain
            // creatures. An egg's own id names the egg, so the kind it hatches is compared through
            // its creature field.
            auto* egg = dynamic_cast<Mub::PackageCreatureInstanceSaved*>(c);
            if (egg != nullptr && egg->creature == kind) return egg;
        }
        return nullptr;
    }
};

TEST_F(EvolutionOffersTest, AWatchedBonusPutsTheEggOnTheToKindsOwnPageAndTakesTheCreature) {
    twoPagesOpen();
    Mub::CreatureInstanceSaved* made = place("Mub5");
    ASSERT_NE(made, nullptr);
    // The creature has to start on the first page, or finding the egg on Map1_2 would not show
    // that it went to another page.
    ASSERT_EQ(made->mapParent->id, "Map1_1");
    // Copied now, because the creature is expected to be gone later and its pointer must not be
    // read then.
    const std::string instance = made->instanceID;
    bonus().showBoxEvo(kindOf("Mub5"), kindOf("Mub7"), made);
    seconds(0.5);
    ASSERT_TRUE(open(bonus()));
    ASSERT_TRUE(bonus().btnGet->interactable());

    bonus().get();
    seconds(0.5);
    EXPECT_FALSE(open(bonus()));
    ASSERT_TRUE(ads().isShowing());
    EXPECT_EQ(eggOn("Map1_2", "Mub7"), nullptr) << "nothing before the video ends";
    // get() has only closed the box and started the video. The egg and the removal of the creature
    // depend on this call reporting a full view.
    ads().finish(true);
    seconds(0.2);

    Mub::PackageCreatureInstanceSaved* egg = eggOn("Map1_2", "Mub7");
    ASSERT_NE(egg, nullptr) << "the egg stands on Mub7's page, not on the page of the merge";
    EXPECT_EQ(egg->id, "EggZone1");
    EXPECT_EQ(eggOn("Map1_1", "Mub7"), nullptr);
    for (Mub::CreatureInstanceSaved* c : database().getAllCreatureInstanceInZone("Zone1"))
        EXPECT_NE(c->instanceID, instance) << "the creature the merge made is gone";
}

TEST_F(EvolutionOffersTest, ASkippedVideoChangesNothing) {
    twoPagesOpen();
    Mub::CreatureInstanceSaved* made = place("Mub5");
    // Counted after placing Mub5, so the number includes the creature the offer would take.
    const std::size_t standing = database().getAllCreatureInstanceInZone("Zone1").size();
    bonus().showBoxEvo(kindOf("Mub5"), kindOf("Mub7"), made);
    seconds(0.5);
    bonus().get();
    seconds(0.5);
    ads().finish(false);
    seconds(0.2);
    // Trading the creature for an egg would leave the count as it was, so the search for the egg
    // below is needed as well.
    EXPECT_EQ(database().getAllCreatureInstanceInZone("Zone1").size(), standing);
    EXPECT_EQ(eggOn("Map1_2", "Mub7"), nullptr);
}

TEST_F(EvolutionOffersTest, TheGetButtonWaitsUntilAVideoHasLoaded) {
    twoPagesOpen();
    // Undoes the ready video from the constructor and keeps new requests unfilled, so the offer
    // opens with nothing to play.
    ads().setLoaded(false);
    ads().setFill(false);
    bonus().showBoxEvo(kindOf("Mub5"), kindOf("Mub7"), place("Mub5"));
    seconds(6.0);
    EXPECT_FALSE(bonus().btnGet->interactable()) << "no video after the first wait";
    ads().setFill(true);
    // The box is not opened again and nothing else is called, so the button can only turn on if
    // the offer itself asked for a video again.
    seconds(6.0);
    EXPECT_TRUE(bonus().btnGet->interactable()) << "the offer keeps asking until one loads";
}

TEST_F(EvolutionOffersTest, ThePackGivesTwelveKindsTheEraChoiceAndTwoPages) {
    // The zone is chosen first, since the pack is for the current zone and its "EvolutionZone2"
    // setting carries that zone's name.
    game().ZoneChoosed("Zone2");
    ASSERT_TRUE(BoxEvolutionPack::canTake("Zone2"));
    store().setAutoOutcome(true);
    pack().container->show();
    seconds(0.5);
    EXPECT_EQ(pack().pricelbl->text(), "$4.99");
    pack().buy();
    seconds(0.5);

    EXPECT_TRUE(Mub::GameManager::loadSetting<bool>("EvolutionZone2", false));
    Mub::ZoneInfoSaved& zone2 = *database().getZoneInfo("Zone2");
    for (int i = 1; i <= 12; ++i)
        EXPECT_TRUE(zone2.isAdded("Mub" + std::to_string(i))) << i;
    // The purchase leads into the era choice, and the third page depends on it, so the test reads
    // the preselected leader and confirms it with ok().
    ASSERT_TRUE(selectEraBox()->container->gameObject().activeInHierarchy());
    const Mub::CreatureItem* leader = selectEraBox()->selectCreature;
    ASSERT_NE(leader, nullptr);
    selectEraBox()->ok();
    seconds(0.5);

    const auto& maps = database().getAllMapInZone("Zone2");
    // The checks below reach index 2. maps[1] must be led by Mub7, while maps[2] must be led by
    // the leader chosen in the dialog and hold that creature alone.
    ASSERT_GE(maps.size(), 3u);
    ASSERT_NE(zone2.leaderOf(maps[1]->id), nullptr);
    EXPECT_EQ(*zone2.leaderOf(maps[1]->id), "Mub7");
    ASSERT_NE(zone2.leaderOf(maps[2]->id), nullptr);
    EXPECT_EQ(*zone2.leaderOf(maps[2]->id), leader->itemID);
    ASSERT_EQ(maps[2]->creatures.size(), 1u);
    EXPECT_EQ(maps[2]->creatures.front()->id, leader->itemID);
    EXPECT_EQ(zone2.CurentUnlock(), leader->itemID);
}

TEST_F(EvolutionOffersTest, ACancelledPurchaseGivesNothing) {
    game().ZoneChoosed("Zone2");
    store().setAutoOutcome(false);
    pack().buy();
    seconds(0.5);
    EXPECT_FALSE(Mub::GameManager::loadSetting<bool>("EvolutionZone2", false));
    EXPECT_FALSE(selectEraBox()->container->gameObject().activeInHierarchy());
    // Mub12 is the last of the twelve kinds the pack would have added.
    EXPECT_FALSE(database().getZoneInfo("Zone2")->isAdded("Mub12"));
}

}  // namespace
