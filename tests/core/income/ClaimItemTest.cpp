// Claiming a catalogue item: what reaches the player (stored, opened, run, placed on a page),
// raised by a shop bonus, and what the claim reports back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/KpEventListener.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/ItemBoosterObject.hpp"
#include "data/catalogue/ItemPackage.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "engine/scene/Random.hpp"
#include "support/RunningGame.hpp"

namespace {

using Mub::BaseItemGame;
using Mub::ItemWithQuantity;

// Keeps every AddCreatureEvent raised while it lives.
class AddedCreatures : public KepaEngine::Tools::KpEventListener<Mub::AddCreatureEvent> {
  public:
    // The event manager is handed this object's address, so the destructor must remove it again
    // before the object goes away.
    AddedCreatures() {
        KepaEngine::Tools::KpEventManager::AddListener<Mub::AddCreatureEvent>(this);
    }
    ~AddedCreatures() override {
        KepaEngine::Tools::KpEventManager::RemoveListener<Mub::AddCreatureEvent>(this);
    }
    // The event is copied, but its creature is a plain pointer. A kept event can be read only
    // while the creature it points to still exists.
    void OnKpEvent(Mub::AddCreatureEvent event) override { events.push_back(event); }
    std::vector<Mub::AddCreatureEvent> events;
};

class ClaimItemTest : public mubtest::RunningGame {
  protected:
    // Looks up a catalogue entry by ID. A missing ID fails the test without ending it, because the
    // fatal ASSERT form cannot be used in a function that returns a value; the null pointer is
    // then passed on to the caller.
    const BaseItemGame* item(const std::string& id) {
        const BaseItemGame* found = catalogue().getItemInventory(id);
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    // Unlocks the chain Mub1 .. Mub`last` in the chosen zone, each placed once.
    void unlockChain(int last) {
        // Only the last kind is placed directly. With last = 3, Mub3 is placed and the loop below
        // then marks Mub2 and Mub3 as unlocked.
        place("Mub" + std::to_string(last));  // places its ancestors in the zone's progress
        for (int n = 2; n <= last; ++n) {
            database().getCreatureInfo("Mub" + std::to_string(n))->IsUnLock(true);
        }
        // The claim tests work out creature numbers from the length of the chain, so the zone must
        // hold exactly `last` entries before they go on.
        ASSERT_EQ(database().getAllCreatureInfoInZone("Zone1", false).size(),
                  static_cast<std::size_t>(last));
    }
};

// Checks that a claim reported a single line. Items are compared by address, so `item` must be the
// catalogue's own object and not an equal copy. The size is asserted first because lines[0] does
// not exist in an empty list.
void expectOneLine(const std::vector<ItemWithQuantity>& lines, const BaseItemGame* item,
                   const std::string& quantity) {
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].item, item);
    EXPECT_EQ(lines[0].quantity, quantity);
    EXPECT_TRUE(lines[0].Normal());
}

TEST_F(ClaimItemTest, CommonItemsAreStoredRaisedByTheBonusInWholePercent) {
    struct Case {
        const char* quantity;
        float bonus;
        const char* granted;  // what the claim reports
        int gained;           // what the player's crystals rise by
    };
    // The factor is cut to a whole percent, then the result is cut to a whole number. 7 with 0.2
    // gives 7 * 120 / 100 = 8.4, so 8 is granted; 100 with 0.05 becomes 104 percent and grants
    // 104. A raised "1K" is reported in full as "1500".
    const Case cases[] = {
        {"100", 0.0f, "100", 100},  {"100", 0.25f, "125", 125},
        {"100", 0.2f, "120", 120},  {"100", 0.05f, "104", 104},  // 1.05f * 100 is 104.99...
        {"7", 0.2f, "8", 8},        {"1K", 0.0f, "1K", 1000},    // short form kept as given
        {"1K", 0.5f, "1500", 1500}, {"100", -0.5f, "100", 100},  // no bonus below 0
    };
    const BaseItemGame* crystal = item("Crystal");
    for (const Case& c : cases) {
        // Crystals add up from case to case, so the gain is measured against the amount held just
        // before the claim.
        const long before = record("Crystal").QuantityLong();
        expectOneLine(game().claimItem(crystal, c.quantity, c.bonus, 0), crystal, c.granted);
        EXPECT_EQ(record("Crystal").QuantityLong() - before, c.gained)
            << c.quantity << " +" << c.bonus;
    }
}

TEST_F(ClaimItemTest, ClaimsNothingOfNoItem) {
    EXPECT_TRUE(game().claimItem(nullptr, "5", 0, 0).empty());
}

TEST_F(ClaimItemTest, APackageOpensAndEveryLineIsGivenWithTheBonus) {
    const BaseItemGame* pack = item("StarterKit");  // 300 crystals and 10 tickets
    // The bonus is applied to each line of the package: 300 * 120 / 100 = 360 crystals and 10 *
    // 120 / 100 = 12 tickets.
    const std::vector<ItemWithQuantity> lines = game().claimItem(pack, "1", 0.2f, 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].item, item("Crystal"));
    EXPECT_EQ(lines[0].quantity, "360");
    EXPECT_EQ(lines[1].item, item("TicketSpin"));
    EXPECT_EQ(lines[1].quantity, "12");
    // The player starts with 30 crystals and 5 tickets, which makes 390 and 15 after the claim.
    EXPECT_EQ(owned("Crystal"), "390");
    EXPECT_EQ(owned("TicketSpin"), "15");
    EXPECT_EQ(owned("StarterKit"), "0");  // opened, not kept
}

TEST_F(ClaimItemTest, AUsageItemClaimedAtALevelIsStoredInstead) {
    int boostersRun = 0;
    Mub::catalogueServices().executeBooster = [&](const Mub::ItemBoosterObject&) { ++boostersRun; };
    // The last argument is the level. At 1 the pack and the booster go to storage; the same kinds
    // of item claimed at 0 are opened or run at once.
    game().claimItem(item("CrystalPackSmall"), "1", 0, 1);
    game().claimItem(item("BoostIncome1h"), "2", 0, 1);
    EXPECT_EQ(owned("CrystalPackSmall"), "1");
    EXPECT_EQ(owned("BoostIncome1h"), "2");
    // Still the starting amount, so the stored pack was not opened on the way.
    EXPECT_EQ(owned("Crystal"), "30");
    EXPECT_EQ(boostersRun, 0);
}

TEST_F(ClaimItemTest, ABoosterRunsInsteadOfBeingStored) {
    std::vector<std::string> run;
    Mub::catalogueServices().executeBooster = [&](const Mub::ItemBoosterObject& booster) {
        run.push_back(booster.boosterID);
    };
    // The claim reports the catalogue item, while the hook receives the booster's own ID:
    // "BoostDiscount1h" runs "DiscountCreature".
    const BaseItemGame* boost = item("BoostDiscount1h");
    expectOneLine(game().claimItem(boost, "1", 0, 0), boost, "1");
    EXPECT_EQ(run, std::vector<std::string>{"DiscountCreature"});
    EXPECT_EQ(owned("BoostDiscount1h"), "0");
}

TEST_F(ClaimItemTest, ARandomPackageDrawsItsAmountFromTheGamesRandomSource) {
    const BaseItemGame* handful = item("CrystalHandful");  // 3 to 10 crystals
    for (std::uint64_t seed : {1u, 2u, 3u, 77u}) {
        engine().random().seed(seed);
        engine::Random same(seed);
        // The span of 7 is scaled by a percentage draw in whole numbers. A draw of 50 gives 3 +
        // 350 / 100 = 6, since the division drops the remainder.
        const int expected = 3 + 7 * same.range(0, 100) / 100;
        const long before = record("Crystal").QuantityLong();
        expectOneLine(game().claimItem(handful, "1", 0, 0), item("Crystal"),
                      std::to_string(expected));
        EXPECT_EQ(record("Crystal").QuantityLong() - before, expected);
    }
}

TEST_F(ClaimItemTest, ACoinPackagePaysTheZonesIncomeOverItsSeconds) {
    place("Mub1");
    place("Mub2");  // 14 coins a payment
    // 14 coins over 1800 seconds make 25200, and with the 600 coins already held the player ends
    // at 25800.
    expectOneLine(game().claimItem(item("GoldPackSmall"), "1", 0, 0), item("Coin"),
                  std::to_string(14 * 1800));
    EXPECT_EQ(owned("Coin"), std::to_string(600 + 14 * 1800));

    engine().random().seed(5);
    engine::Random same(5);
    // The package's length is drawn from the game's generator, so a second generator with the same
    // seed foretells it.
    const int seconds = same.range(600, 3600);
    // Multiplies before dividing so that no fraction is lost early. For 1000 seconds this is 14 *
    // 1000 * 110 / 100 = 15400.
    const std::string raised = std::to_string(14 * seconds * 110 / 100);
    expectOneLine(game().claimItem(item("GoldPackRandom"), "1", 0.1f, 0), item("Coin"), raised);
}

TEST_F(ClaimItemTest, ARandomCreatureArrivesInTheZonesEggOnItsPage) {
    unlockChain(3);
    // Starts listening after the chain is placed, so that only events raised by the claim are
    // kept.
    AddedCreatures added;
    const std::vector<ItemWithQuantity> lines = game().claimItem(item("RandomMub"), "1", 0, 0);
    // Two to five kinds below Mub3, never below the first: always Mub1.
    expectOneLine(lines, catalogue().getCreature("Mub1"), "1");

    ASSERT_EQ(added.events.size(), 1u);
    const Mub::AddCreatureEvent& event = added.events[0];
    EXPECT_EQ(event.zoneid, "Zone1");
    EXPECT_EQ(event.change, 1);
    EXPECT_FALSE(event.manualByHand);
    // What lands on the page is an egg holding the drawn creature, although the claim reports the
    // creature itself. The cast fails with null if a bare creature was added.
    const auto* egg = dynamic_cast<const Mub::PackageCreatureInstanceSaved*>(event.creature);
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->id, "EggZone1");
    EXPECT_EQ(egg->creature, "Mub1");
    ASSERT_NE(egg->mapParent, nullptr);
    // The egg lies on the page of the creature inside it, not on a page of its own.
    EXPECT_EQ(egg->mapParent->id, catalogue().getCreature("Mub1")->parentMap->itemID);
    // The zone counts the newcomer under the egg's ID, not under Mub1.
    EXPECT_EQ(database().getQuantityCreatureExist("EggZone1", "Zone1"), 1);
}

TEST_F(ClaimItemTest, ARandomCreatureIsDrawnBelowTheBestUnlockedKind) {
    unlockChain(6);
    for (std::uint64_t seed : {4u, 9u, 12u}) {
        engine().random().seed(seed);
        engine::Random same(seed);
        // The index counts kinds down from the best one. With six unlocked, 2 gives Mub4 and 5
        // gives Mub1, so no draw has to be held at the first kind, unlike with a chain of three.
        const int index = same.range(2, 6);
        const std::vector<ItemWithQuantity> lines = game().claimItem(item("RandomMub"), "1", 0, 0);
        expectOneLine(lines, catalogue().getCreature("Mub" + std::to_string(6 - index)), "1");
    }
}

TEST_F(ClaimItemTest, AClaimedEggIsLaidOnItsPageWhileThereIsRoom) {
    // Counted beforehand so that the check does not depend on eggs already lying in the zone.
    const int before = database().getQuantityCreatureExist("EggZone1", "Zone1");
    game().claimItem(item("EggZone1"), "2", 0, 0);
    EXPECT_EQ(database().getQuantityCreatureExist("EggZone1", "Zone1"), before + 2);
}

// A catalogue with one package that stays closed when claimed, to be opened later.
class SealedPackageTest : public mubtest::RunningGame {
  protected:
    SealedPackageTest() : RunningGame(sealedCatalogue()) {}

    // Static because its result is an argument of the base constructor, which runs before this
    // fixture exists.
    static std::filesystem::path sealedCatalogue() {
        // A static local lives until the process ends, so later tests of this fixture find the
        // finished copy and return it without adding the crate twice.
        static mubtest::TempDir folder;
        const std::filesystem::path shipped =
            std::filesystem::path(MUB_SOURCE_DIR) / "content" / "catalogue";
        const std::filesystem::path copy = folder.path() / "catalogue";
        if (std::filesystem::exists(copy)) return copy;
        std::filesystem::copy(shipped, copy, std::filesystem::copy_options::recursive);
        std::ifstream in(copy / "items.json");
        nlohmann::json items = nlohmann::json::parse(in);
        // Closed here because the same file is opened again for writing below.
        in.close();
        // `extraWhenClaimed` set to false is what keeps the crate closed. The extra braces around
        // the crystal line make `items` a list holding one object.
        items["items"].push_back({{"itemID", "SealedCrate"},
                                  {"kind", "ItemPackageSimple"},
                                  {"extraWhenClaimed", false},
                                  {"items", {{{"item", "Crystal"}, {"quantity", "5"}}}}});
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the path is returned.
        std::ofstream(copy / "items.json") << items.dump(2);
        return copy;
    }
};

TEST_F(SealedPackageTest, APackageThatStaysClosedIsKeptNotLost) {
    const BaseItemGame* crate = catalogue().getItemInventory("SealedCrate");
    ASSERT_NE(crate, nullptr);
    const std::vector<ItemWithQuantity> lines = game().claimItem(crate, "1", 0, 0);
    // The claim reports the crate itself, not the 5 crystals inside, and the balance stays at the
    // starting 30.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].item, crate);
    EXPECT_EQ(owned("SealedCrate"), "1");
    EXPECT_EQ(owned("Crystal"), "30");
}

}  // namespace
