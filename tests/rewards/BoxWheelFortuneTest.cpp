// The wheel of fortune: what a landing pays, how a spin's outcome is drawn, and the dialog
// played as a player plays it — paying with a ticket or a crystal, the reels landing on
// exactly what is paid, the spin made to win after three losing ones.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/GameManager.hpp"
#include "core/SaveRouting.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/WheelConfig.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "engine/scene/Random.hpp"
#include "engine/scene/SceneObject.hpp"
#include "rewards/BoxWheelFortune.hpp"
#include "rewards/ItemWheel.hpp"
#include "rewards/RewardFixture.hpp"
#include "rewards/WheelDialog.hpp"
#include "ui/KepaParallax.hpp"
#include "ui/KepaParallaxElement.hpp"

namespace {

using Mub::BoxWheelFortune;
using Mub::TypeItem;
using Mub::WheelConfig;

const std::vector<WheelConfig>& symbols() {
    return Mub::GameDatabase::Instance().wheelMainConfig;
}

int indexOf(TypeItem type) {
    for (std::size_t i = 0; i < symbols().size(); ++i) {
        if (symbols()[i].itemType == type) return static_cast<int>(i);
    }
    ADD_FAILURE() << "the wheel has no symbol of kind " << static_cast<int>(type);
    return 0;
}

std::vector<const Mub::CreatureItem*> firstKinds(int n) {
    std::vector<const Mub::CreatureItem*> kinds;
    for (int i = 1; i <= n; ++i)
        kinds.push_back(Mub::GameDatabase::Instance().getCreature("Mub" + std::to_string(i)));
    return kinds;
}

// --- what a landing pays ---

struct PrizeCase {
    const char* name;
    std::vector<TypeItem> reels;
    long long income;  // the zone's coins per second
    int unlocked;      // creatures unlocked in the zone, Mub1 first
    const char* item;  // what is paid; "" for nothing
    const char* quantity;

    friend void PrintTo(const PrizeCase& c, std::ostream* os) { *os << c.name; }
};

class WheelPrizeTest : public mubtest::RunningGame,
                       public ::testing::WithParamInterface<PrizeCase> {};

TEST_P(WheelPrizeTest, TheLargestPrizeOnShowIsPaid) {
    const PrizeCase& c = GetParam();
    std::vector<int> landed;
    for (TypeItem type : c.reels)
        landed.push_back(indexOf(type));
    const Mub::ItemWithQuantity prize = BoxWheelFortune::prizeOf(
        landed, symbols(), Mub::BigAmount(c.income), firstKinds(c.unlocked));
    const bool paid = prize.item != nullptr && Mub::BigAmount(prize.quantity) > Mub::BigAmount(0);
    if (std::string(c.item).empty()) {
        EXPECT_FALSE(paid) << (prize.item ? prize.item->itemID : "none") << " " << prize.quantity;
        return;
    }
    ASSERT_NE(prize.item, nullptr);
    EXPECT_EQ(prize.item->itemID, c.item);
    EXPECT_EQ(prize.quantity, c.quantity);
}

using T = TypeItem;
INSTANTIATE_TEST_SUITE_P(
    Landings, WheelPrizeTest,
    ::testing::Values(
        // Two golds pay 200 seconds of income; the lone crystal pays nothing and loses.
        PrizeCase{
            "TwoGoldBesideACrystal", {T::GOLD, T::GOLD, T::DIAMOND}, 1000, 4, "Coin", "200000"},
        PrizeCase{"ThreeBigGold", {T::BIG_GOLD, T::BIG_GOLD, T::BIG_GOLD}, 50, 4, "Coin", "100000"},
        PrizeCase{"OneOfEachGoldAddsUp", {T::GOLD, T::SPIN, T::BIG_GOLD}, 10, 4, "Coin", "1200"},
        PrizeCase{"TwoCrystalsPayNothing", {T::DIAMOND, T::SPIN, T::DIAMOND}, 0, 4, "", ""},
        PrizeCase{"ThreeCrystals", {T::DIAMOND, T::DIAMOND, T::DIAMOND}, 1000, 4, "Crystal", "5"},
        PrizeCase{"ThreeTickets", {T::SPIN, T::SPIN, T::SPIN}, 1000, 4, "TicketSpin", "3"},
        // Five ranks below the fourth is before the first: the first it is.
        PrizeCase{"FiveBelowWithFourUnlocked",
                  {T::CREATUREDOWN5, T::CREATUREDOWN5, T::CREATUREDOWN5},
                  1000,
                  4,
                  "Mub1",
                  "1"},
        PrizeCase{"FiveBelowWithEightUnlocked",
                  {T::CREATUREDOWN5, T::CREATUREDOWN5, T::CREATUREDOWN5},
                  1000,
                  8,
                  "Mub3",
                  "1"},
        PrizeCase{"TwoBelowWithFourUnlocked",
                  {T::CREATUREDOWN2, T::CREATUREDOWN2, T::CREATUREDOWN2},
                  1000,
                  4,
                  "Mub2",
                  "1"},
        PrizeCase{"TwoCreaturesPayNothing",
                  {T::CREATUREDOWN2, T::DIAMOND, T::CREATUREDOWN2},
                  1000,
                  4,
                  "",
                  ""}),
    mubtest::CaseName());

// --- how an outcome is drawn ---

TEST_F(WheelPrizeTest, OutcomesShowTheDrawnSymbolOnItsCountAndOthersBeside) {
    engine::Random random(7);
    std::map<int, int> drawn;
    int threes = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const BoxWheelFortune::Outcome o = BoxWheelFortune::drawOutcome(symbols(), random, false);
        ASSERT_EQ(o.resultItem.size(), 3u);
        std::map<int, int> shown;
        for (int s : o.resultItem)
            ++shown[s];
        // The drawn symbol on exactly its count, every other reel a symbol of its own.
        EXPECT_EQ(shown[o.symbol], o.count);
        EXPECT_EQ(shown.size(), o.count == 1 ? 3u : static_cast<std::size_t>(4 - o.count));
        for (const auto& [s, n] : shown) {
            if (s != o.symbol) {
                EXPECT_EQ(n, 1);
            }
        }
        ++drawn[o.symbol];
        threes += o.count == 3;
    }
    // Weights are relative: each symbol comes up by its share of them.
    double total = 0;
    for (const WheelConfig& c : symbols())
        total += c.change;
    for (std::size_t s = 0; s < symbols().size(); ++s) {
        EXPECT_NEAR(drawn[static_cast<int>(s)] / double(kDraws), symbols()[s].change / total, 0.015)
            << "symbol " << s;
    }
    double three = 0;
    for (const WheelConfig& c : symbols())
        three += c.change / total * c.percentRoll[2];
    EXPECT_NEAR(threes / double(kDraws), three, 0.015);

    for (int i = 0; i < 200; ++i) {
        const BoxWheelFortune::Outcome o = BoxWheelFortune::drawOutcome(symbols(), random, true);
        EXPECT_EQ(o.count, 3);
        EXPECT_EQ(o.resultItem, std::vector<int>(3, o.symbol));
    }
}

// --- the dialog, played ---

class WheelDialogTest : public mubtest::RewardFixture {
  protected:
    WheelDialogTest() {
        wheel_ = Mub::buildBoxWheelFortune(ui());
        // Income to win: a few creatures on the first page.
        place("Mub2");
        place("Mub3");
        place("Mub4");
        frames(2);
    }
    BoxWheelFortune& wheel() { return *wheel_; }
    void setOwned(const std::string& id, const std::string& quantity) {
        Mub::BaseItemGameInstanced& r = record(id);
        r.addQuantity(Mub::BigAmount(quantity) - r.QuantityBig(), true);
    }
    bool shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }
    // Plays frames until the spin under way has paid; false when it never does.
    bool spinToTheEnd() {
        for (int i = 0; i < 60 * 12 && wheel().spinning(); ++i)
            frame();
        return !wheel().spinning();
    }
    int lost() { return Mub::GameManager::loadSetting<int>(BoxWheelFortune::kLoseKey, 0); }

  private:
    BoxWheelFortune* wheel_ = nullptr;
};

TEST_F(WheelDialogTest, TheHudButtonOpensTheWheel) {
    hud().refreshDialogButtons();
    ASSERT_TRUE(hud().btnWheel);
    EXPECT_TRUE(hud().btnWheel->activeSelf());
    hud().showBoxWheel();
    frames(2);
    EXPECT_TRUE(open(wheel().container));
    for (const WheelConfig* s : wheel().landingSymbols())
        EXPECT_NE(s, nullptr);
}

TEST_F(WheelDialogTest, TicketsFirstThenCrystals) {
    setOwned("TicketSpin", "2");
    setOwned("Crystal", "0");
    wheel().show();
    frames(2);
    EXPECT_TRUE(shown(wheel().ticketLayer));
    EXPECT_FALSE(shown(wheel().DiamonLayer));

    for (int spin = 0; spin < 2; ++spin) {
        wheel().startRollTicket();
        // A second press while the reels run pays nothing more.
        wheel().startRollTicket();
        EXPECT_TRUE(wheel().spinning());
        ASSERT_TRUE(spinToTheEnd());
    }
    // Prizes may have brought tickets back; without them the crystal buttons show.
    EXPECT_EQ(shown(wheel().ticketLayer), owned("TicketSpin") != "0");
    setOwned("TicketSpin", "0");
    frames(1);
    EXPECT_FALSE(shown(wheel().ticketLayer));
    EXPECT_TRUE(shown(wheel().DiamonLayer));

    // No crystal: told so, nothing spent, no spin.
    wheel().startRollDiamond();
    EXPECT_FALSE(wheel().spinning());
    EXPECT_TRUE(open(hud().boxNotEnoughCrystal));
    hud().boxNotEnoughCrystal->close();
    frames(30);

    setOwned("Crystal", "4");
    wheel().startRollDiamond();
    EXPECT_TRUE(wheel().spinning());
    EXPECT_EQ(owned("Crystal"), "3");
    ASSERT_TRUE(spinToTheEnd());
}

TEST_F(WheelDialogTest, ReelsLandOnWholeWindowsShowingWhatIsPaid) {
    setOwned("TicketSpin", "6");
    wheel().show();
    frames(2);
    for (int spin = 0; spin < 6; ++spin) {
        const std::string coins = owned("Coin");
        wheel().startRollTicket();
        frames(30);
        // Mid-spin the reels are off their rest places, and the prize line says so.
        bool moving = false;
        for (const auto& reel : wheel().rolls)
            moving |= reel->Rolling();
        EXPECT_TRUE(moving);
        EXPECT_EQ(wheel().labelRewardType->text(), "SPINNING...");
        ASSERT_TRUE(spinToTheEnd());

        const std::vector<const WheelConfig*> landed = wheel().landingSymbols();
        ASSERT_EQ(landed.size(), 3u);
        ASSERT_EQ(wheel().resultItem.size(), 3u);
        for (std::size_t r = 0; r < 3; ++r) {
            EXPECT_EQ(landed[r], &symbols()[static_cast<std::size_t>(wheel().resultItem[r])])
                << "spin " << spin << " reel " << r;
            // Every window back on a whole place, the landing one on the pay line.
            const auto elements = wheel().rolls[r]->Elements();
            for (std::size_t e = 0; e < elements.size(); ++e) {
                EXPECT_NEAR(elements[e]->gameObject().localPosition().y,
                            180.0f * (static_cast<float>(e) - 3.0f), 0.01f)
                    << "spin " << spin << " reel " << r << " window " << e;
            }
        }
        const Mub::ItemWithQuantity& prize = wheel().lastPrize();
        if (prize.item != nullptr && prize.item->itemID == "Coin") {
            EXPECT_EQ(Mub::BigAmount(owned("Coin")) - Mub::BigAmount(coins),
                      Mub::BigAmount(prize.quantity));
            EXPECT_TRUE(wheel().labelRewardQuantiy->gameObject().activeSelf());
        }
    }
}

TEST_F(WheelDialogTest, TheSpinAfterThreeLosingOnesShowsThreeAlike) {
    setOwned("TicketSpin", "20");
    wheel().show();
    frames(2);
    for (int round = 0; round < 4; ++round) {
        Mub::GameManager::saveSetting(BoxWheelFortune::kLoseKey, 3);
        wheel().startRollTicket();
        ASSERT_TRUE(spinToTheEnd());
        const std::vector<int>& landed = wheel().resultItem;
        ASSERT_EQ(landed.size(), 3u);
        EXPECT_TRUE(landed[0] == landed[1] && landed[1] == landed[2]) << "round " << round;
        EXPECT_EQ(lost(), 0);
    }
    // Losing spins count up one by one until a win.
    Mub::GameManager::saveSetting(BoxWheelFortune::kLoseKey, 0);
    for (int spin = 0; spin < 6; ++spin) {
        const int before = lost();
        wheel().startRollTicket();
        ASSERT_TRUE(spinToTheEnd());
        const std::vector<int>& r = wheel().resultItem;
        const bool three = r[0] == r[1] && r[1] == r[2];
        EXPECT_EQ(lost(), three ? 0 : before + 1);
        EXPECT_LE(lost(), 3);
    }
}

TEST_F(WheelDialogTest, AnAdvertisementWatchedToTheEndGivesThreeTickets) {
    setOwned("TicketSpin", "0");
    wheel().show();
    frames(2);
    ads().setAutoOutcome(false);
    wheel().watch();
    frames(10);
    EXPECT_EQ(owned("TicketSpin"), "0");
    ads().setAutoOutcome(true);
    wheel().watch();
    frames(10);
    EXPECT_EQ(owned("TicketSpin"), "3");
    EXPECT_TRUE(shown(wheel().ticketLayer));
}

TEST_F(WheelDialogTest, ACreaturePrizeHatchesOnItsPageAndFliesThere) {
    const Mub::CreatureItem* kind = catalogue().getCreature("Mub2");
    ASSERT_NE(kind, nullptr);
    const int id = game().GenerateID();
    wheel().show();
    frames(2);
    Mub::ItemWithQuantity prize;
    prize.item = kind;
    prize.quantity = "1";
    wheel().givePrize(prize);
    EXPECT_EQ(game().GenerateID(), id + 1);
    bool found = false;
    for (auto* c : database().getAllCreatureInstanceInZone(game().ZoneChoosed())) {
        if (auto* egg = dynamic_cast<Mub::PackageCreatureInstanceSaved*>(c)) {
            found |= egg->instanceID == std::to_string(id) && egg->creature == "Mub2";
        }
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(database().getCreatureInfo("Mub2")->IsUnLock());
    engine::SceneObject* layer = wheel().blockTouch->parent();
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(layer->find("FlyingCreature"), nullptr);
    frames(90);
    EXPECT_EQ(layer->find("FlyingCreature"), nullptr);
}

TEST_F(WheelDialogTest, ClosingWhileTheReelsRunStillPaysTheSpin) {
    setOwned("TicketSpin", "1");
    wheel().show();
    frames(2);
    wheel().startRollTicket();
    frames(20);
    wheel().container->close();
    frames(40);
    EXPECT_FALSE(wheel().spinning());
    EXPECT_EQ(wheel().resultItem.size(), 3u);
    EXPECT_FALSE(wheel().blockTouch->activeSelf());
}

// A spin left unpaid by a killed game: a creature prize is placed at the next start unless the
// world already holds the creature of that very spin (the world's file was written, the
// inventory's record of the spin not yet).
TEST_F(WheelDialogTest, ASpinLeftUnpaidPaysItsCreatureOnce) {
    struct Case {
        long long worldPaid;
        int eggs;
    };
    for (const Case c : {Case{4, 1}, Case{5, 0}}) {
        auto& saves = Mub::SaveRouting::of(engine()).store();
        saves.saveValue(BoxWheelFortune::kCreaturePaidKey, c.worldPaid, "WordData.es");
        saves.saveValue(
            BoxWheelFortune::kPendingKey,
            nlohmann::json{
                {"serial", 5},
                {"pending", {{"result", {0, 0, 0}}, {"item", "Mub2"}, {"quantity", "1"}}}},
            "Inventory.es");
        auto eggsOfMub2 = [&] {
            int n = 0;
            for (auto* creature : database().getAllCreatureInstanceInZone(game().ZoneChoosed())) {
                auto* egg = dynamic_cast<Mub::PackageCreatureInstanceSaved*>(creature);
                n += egg != nullptr && egg->creature == "Mub2";
            }
            return n;
        };
        const int before = eggsOfMub2();
        EXPECT_EQ(wheel().payPendingSpin(), c.eggs == 1) << "world paid " << c.worldPaid;
        EXPECT_EQ(eggsOfMub2() - before, c.eggs) << "world paid " << c.worldPaid;
        EXPECT_FALSE(BoxWheelFortune::pendingSpin().has_value());
        // Once settled, a second look pays nothing more.
        EXPECT_FALSE(wheel().payPendingSpin());
        EXPECT_EQ(eggsOfMub2() - before, c.eggs);
    }
}

}  // namespace
