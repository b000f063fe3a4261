// What packages hold in a running game: amounts drawn from the game's seeded random source,
// coins worth the zone's real income, a creature from the zone's real unlocked chain.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/ItemPackage.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "economy/BigAmount.hpp"
#include "engine/scene/Random.hpp"
#include "support/RunningGame.hpp"

namespace {

using Mub::BigAmount;
using Mub::ItemWithQuantity;

// Opens packages inside a running game and checks what comes out. Random amounts are tested on a
// package built by hand, while the coin and creature packages are real catalogue entries looked up
// by id and type. Drawing goes through the engine's random source, so reseeding it makes a draw
// predictable. Coin and creature contents depend on the zone, so those tests first check the empty
// zone and then place creatures.
class PackageContentTest : public mubtest::RunningGame {
  protected:
    // Builds a package with a single Crystal line, outside the catalogue, so that a test can
    // choose the bounds freely.
    std::unique_ptr<Mub::PackageRamdom> randomPackage(const char* from, const char* to) {
        auto package = std::make_unique<Mub::PackageRamdom>();
        package->itemID = "TestRandom";
        package->item.items.push_back({catalogue().getItemInventory("Crystal"), from, to});
        return package;
    }
    template <class T>
    const T& entry(const std::string& id) {
        // The cast also checks the type: an entry of another class gives null, just like an
        // unknown id.
        const T* found = dynamic_cast<const T*>(catalogue().getItemInventory(id));
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }
};

TEST_F(PackageContentTest, RandomAmountsSpanFromTheLowerBoundUpToJustBelowTheUpper) {
    struct Case {
        const char* from;
        const char* to;
        int low, high, step;
        const char* content;
    };
    // A draw picks one of 100 equal parts of the range, so the top value is one part short of the
    // upper bound. For 1K to 2K a part is 10, which gives 1000, 1010 and so on up to 1990. Equal
    // bounds always give that one value.
    const Case cases[] = {{"100", "200", 100, 199, 1, "100 -> 200 "},
                          {"1K", "2K", 1000, 1990, 10, "1K -> 2K "},
                          {"5", "5", 5, 5, 1, "5 -> 5 "}};
    for (const Case& c : cases) {
        const auto holder = randomPackage(c.from, c.to);
        const Mub::PackageRamdom& package = *holder;
        EXPECT_EQ(package.getContent(), c.content);
        // Each tracker starts at the opposite end, so the checks after the loop pass only if the
        // draws really reached both bounds.
        int lowest = c.high, highest = c.low;
        for (int draw = 0; draw < 400; ++draw) {
            const std::vector<ItemWithQuantity> lines = package.ExtractHere(true);
            ASSERT_EQ(lines.size(), 1u);
            const int amount = std::stoi(lines[0].quantity);
            EXPECT_EQ((amount - c.low) % c.step, 0) << amount;
            lowest = std::min(lowest, amount);
            highest = std::max(highest, amount);
        }
        // 400 draws of 100 outcomes reach both ends.
        EXPECT_EQ(lowest, c.low) << c.from;
        EXPECT_EQ(highest, c.high) << c.from;
    }
}

TEST_F(PackageContentTest, TheSameSeedDrawsTheSameContentAndItIsKeptUntilRedrawn) {
    const auto holder = randomPackage("1K", "2K");
    const Mub::PackageRamdom& package = *holder;
    engine().random().seed(31);
    // A second generator with the same seed foretells the draws. Its calls must come in the same
    // order as the package's, one for each draw.
    engine::Random same(31);
    const std::string first = std::to_string(1000 + 1000 * same.range(0, 100) / 100);
    const std::string second = std::to_string(1000 + 1000 * same.range(0, 100) / 100);

    // Passing false asks for the content already drawn. Nothing has been drawn yet, so this call
    // still uses up the first random number.
    EXPECT_EQ(package.ExtractHere(false)[0].quantity, first);  // never opened: drawn
    EXPECT_EQ(package.ExtractHere(false)[0].quantity, first);  // shown again: kept
    EXPECT_EQ(package.CacheExtraItemCount(), 1);
    // Passing true draws again. Matching the second prediction also proves that the repeated call
    // above took no random number.
    EXPECT_EQ(package.ExtractHere(true)[0].quantity, second);
    package.disableExtracItem();
    EXPECT_EQ(package.CacheExtraItemCount(), 0);
}

TEST_F(PackageContentTest, CoinPackagesAreWorthTheZonesIncomeOverTheirSeconds) {
    const auto& fixed = entry<Mub::ItemPackageGold>("GoldPackSmall");    // 1800 s
    const auto& ranged = entry<Mub::ItemPackageGold>("GoldPackRandom");  // 600 to 3600 s
    // With no creature placed the zone has no income, so the package is worth "0" but still lists
    // its line.
    EXPECT_EQ(fixed.ExtractHere(true)[0].quantity, "0");                 // nothing earns yet
    EXPECT_EQ(ranged.getContent(), "0 -> 0");

    place("Mub1");
    place("Mub2");  // 14 coins a payment
    // 14 coins * 1800 seconds = 25200.
    EXPECT_EQ(fixed.getContent(), "25200");
    // 14 * 600 = 8400 and 14 * 3600 = 50400, shown in short form. The fixed package above shows
    // plain digits.
    EXPECT_EQ(ranged.getContent(), "8.4K -> 50.4K");
    const std::vector<ItemWithQuantity> lines = fixed.ExtractHere(true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].item, catalogue().getItemInventory("Coin"));
    EXPECT_EQ(lines[0].quantity, "25200");

    for (int draw = 0; draw < 50; ++draw) {
        const BigAmount coins(ranged.ExtractHere(true)[0].quantity);
        EXPECT_GE(coins, BigAmount(14 * 600));
        // The upper bound is exclusive, as it is for the random packages above.
        EXPECT_LT(coins, BigAmount(14 * 3600));
        // The amount stays a whole multiple of the income.
        EXPECT_EQ(coins % BigAmount(14), BigAmount(0));
    }
}

TEST_F(PackageContentTest, ARandomCreatureComesFromTheZonesUnlockedChain) {
    const auto& pack = entry<Mub::PackRandomCreature>("RandomMub");  // 2 to 5 kinds below
    EXPECT_EQ(pack.getContent(), "Random Mub");
    EXPECT_TRUE(pack.ExtractHere(true).empty());  // nothing placed in the zone yet

    place("Mub3");
    // Placing a creature is not relied on to unlock its kind, so the chain up to Mub3 is unlocked
    // by hand.
    database().getCreatureInfo("Mub2")->IsUnLock(true);
    database().getCreatureInfo("Mub3")->IsUnLock(true);
    for (int draw = 0; draw < 20; ++draw) {
        const std::vector<ItemWithQuantity> lines = pack.ExtractHere(true);
        ASSERT_EQ(lines.size(), 1u);
        // Two kinds below Mub3 is already Mub1, and three to five would run off the start of the
        // chain, so each possible draw ends at the first kind.
        EXPECT_EQ(lines[0].item, catalogue().getCreature("Mub1"));  // never below the first
        EXPECT_EQ(lines[0].quantity, "1");
    }
}

}  // namespace
