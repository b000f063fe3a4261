// The creature price rule: base price by zone and rank, the doubling and growth past the first
// purchases, the discount and the crystal price, with the single-precision steps the game's
// balance was tuned on.

#include <gtest/gtest.h>

#include <string>

#include "data/catalogue/CreatureItem.hpp"
#include "economy/BigAmount.hpp"
#include "economy/MubUltis.hpp"
#include "shops/BoxShopCreature.hpp"
#include "support/RunningGame.hpp"

namespace {

using Mub::BigAmount;
using Mub::BoxShopCreature;
using Mub::MubUltis;

struct PriceCase {
    const char* name;
    int way;  // 0 coins, 1 crystals
    int bought;
    int rank;
    const char* zone;
    long long ownIncome;    // the creature's own income in the zone
    long long firstIncome;  // the first creature's income in the zone
    float discount;
    const char* price;
};

TEST(CreaturePriceTest, PricesFollowZoneRankPurchasesAndDiscount) {
    const PriceCase cases[] = {
        // The first zone's curve: five at the base price, then double, then 16 % a step.
        {"zone1 first", 0, 0, 0, "Zone1", 4, 4, 0.0f, "560"},
        {"zone1 fifth", 0, 4, 0, "Zone1", 4, 4, 0.0f, "560"},
        {"zone1 sixth costs double", 0, 5, 0, "Zone1", 4, 4, 0.0f, "1120"},
        {"zone1 seventh", 0, 6, 0, "Zone1", 4, 4, 0.0f, "1299"},
        {"zone1 eighth", 0, 7, 0, "Zone1", 4, 4, 0.0f, "1506"},
        {"zone1 quarter off", 0, 0, 0, "Zone1", 4, 4, 0.25f, "420"},
        // 2.82 raised to the rank, its whole part: 2, 7, 22.
        {"zone1 rank 1", 0, 0, 1, "Zone1", 0, 0, 0.0f, "1120"},
        {"zone1 rank 2", 0, 0, 2, "Zone1", 0, 0, 0.0f, "3920"},
        {"zone1 rank 3", 0, 0, 3, "Zone1", 0, 0, 0.0f, "12320"},
        // A first creature elsewhere costs its own income; the discount is single precision.
        {"own income", 0, 0, 0, "Zone2", 1000, 7, 0.0f, "1000"},
        {"a fifth off", 0, 0, 0, "Zone2", 1000, 7, 0.2f, "800"},
        {"0.6 off leaves 39 %", 0, 0, 0, "Zone2", 1000, 7, 0.6f, "390"},
        {"zone2 before its free count", 0, 2, 0, "Zone2", 1000, 7, 0.0f, "1000"},
        {"zone2 at its free count", 0, 3, 0, "Zone2", 1000, 7, 0.0f, "2000"},
        {"zone2 grows 40 %", 0, 4, 0, "Zone2", 1000, 7, 0.0f, "2800"},
        {"zone5 free count 2, grows 50 %", 0, 3, 0, "Zone5", 1000, 7, 0.0f, "3000"},
        {"zone6 grows 60 %", 0, 3, 0, "Zone6", 1000, 7, 0.0f, "3200"},
        // Higher ranks: the first creature's income times q^rank, truncated in single precision.
        {"zone2 rank 3: 9733.6 -> 9733", 0, 0, 3, "Zone2", 5, 1000, 0.0f, "97330"},
        {"zone3 rank 2: 2600.9998 -> 2600", 0, 0, 2, "Zone3", 5, 1000, 0.0f, "26000"},
        {"zone4 rank 2: 3135.9998 -> 3135", 0, 0, 2, "Zone4", 5, 1000, 0.0f, "31350"},
        {"zone6 factor saturates", 0, 0, 12, "Zone6", 5, 100, 0.0f, "2147483647"},
        {"unknown zone: q 1, free count 5", 0, 5, 4, "Bonus", 5, 300, 0.0f, "600"},
        // Crystals: 3z - 2, one more every ten bought and every second rank; no discount.
        {"crystal zone1", 1, 0, 0, "Zone1", 4, 4, 0.0f, "1"},
        {"crystal ten bought", 1, 10, 0, "Zone1", 4, 4, 0.0f, "2"},
        {"crystal rank", 1, 9, 3, "Zone1", 4, 4, 0.0f, "2"},
        {"crystal zone3", 1, 25, 5, "Zone3", 4, 4, 0.0f, "11"},
        {"crystal zone6", 1, 0, 1, "Zone6", 4, 4, 0.0f, "16"},
        {"crystal ignores the discount", 1, 0, 0, "Zone2", 4, 4, 0.5f, "4"},
        {"any way but 0 is crystals", 7, 0, 0, "Zone2", 4, 4, 0.0f, "4"},
        {"a zone without a digit is free", 1, 0, 0, "Bonus", 4, 4, 0.0f, "0"},
    };
    for (const PriceCase& c : cases) {
        const BigAmount price =
            MubUltis::creaturePrice(c.way, c.bought, c.rank, c.zone, BigAmount(c.ownIncome),
                                    BigAmount(c.firstIncome), c.discount);
        EXPECT_EQ(price.toString(), c.price) << c.name;
    }
}

class CreaturePriceInGameTest : public mubtest::RunningGame {
  protected:
    std::string price(int way, int bought, const char* creature) {
        return BoxShopCreature::calculateCreaturePrice(way, bought,
                                                       catalogue().getCreature(creature));
    }
};

TEST_F(CreaturePriceInGameTest, ReadsTheChosenZoneTheDiscountAndTheFirstCreaturesIncome) {
    EXPECT_EQ(price(0, 5, "Mub1"), "1120");
    EXPECT_EQ(price(1, 0, "Mub1"), "1");

    game().DiscountCreature(0.25f, 600.0);
    EXPECT_EQ(price(0, 0, "Mub1"), "420");
    EXPECT_EQ(price(1, 0, "Mub1"), "1");

    // Mub4 stands three ranks below Mub1, which earns 600 in Zone2: 600 x 9733 / 100.
    game().ZoneChoosed("Zone2");
    ASSERT_EQ(catalogue().getCreature("Mub4")->RankChild, 3);
    ASSERT_EQ(catalogue().getCreature("Mub1")->getGoldAFK("Zone2"), "600");
    EXPECT_EQ(price(0, 0, "Mub4"), "43798");  // and a quarter off
    EXPECT_EQ(price(1, 0, "Mub4"), "5");

    EXPECT_EQ(BoxShopCreature::calculateCreaturePrice(0, 0, nullptr), "0");
}

}  // namespace
