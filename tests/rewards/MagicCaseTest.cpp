// The magic case: its prizes win by their rates, its reel lands on the prize drawn with that
// prize in the middle of the window, exactly that prize is given, and an opening is paid for
// by an advertisement watched to the end and by nothing less.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/IExtractItem.hpp"
#include "economy/BigAmount.hpp"
#include "engine/scene/Random.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "rewards/BoxMagicCase.hpp"
#include "rewards/BoxMagicCaseContain.hpp"
#include "rewards/RewardFixture.hpp"
#include "support/CaseName.hpp"
#include "ui/KepaParallax.hpp"

namespace {

using Mub::BigAmount;
using Mub::BoxMagicCase;
using Mub::BoxMagicCaseContain;
using Mub::ItemMagicCaseConfig;

class MagicCaseTest : public mubtest::RewardFixture {
  protected:
    BoxMagicCase& box() { return *engine().findObjectOfType<BoxMagicCase>(true); }
    BoxMagicCaseContain& preview() { return *engine().findObjectOfType<BoxMagicCaseContain>(true); }
    // What the player holds of everything a case can give.
    std::map<std::string, std::string> holdings() {
        std::map<std::string, std::string> held;
        for (const char* id : {"Coin", "Crystal", "TicketSpin"})
            held[id] = owned(id);
        std::size_t creatures = 0;
        for (const auto& page : database().worldData.getZone("Zone1")->maps)
            creatures += page->creatures.size();
        held["creatures"] = std::to_string(creatures);
        // A booster prize runs as a timer.
        held["timers"] = std::to_string(database().timeRestore.size());
        return held;
    }
    // Opens the case (as a watched advertisement does), spins it and waits for the landing.
    void openAndLand() {
        hud().boxMagicCase->show();
        frames(30);
        ASSERT_FALSE(box().started());
        box().btnStart->onClick();
        ASSERT_TRUE(box().blockTouch->activeSelf());
        for (int i = 0; i < 10 * 60 && !box().given(); ++i)
            frame();
        ASSERT_TRUE(box().given());
        // The prize is received as its picture arrives home.
        frames(70);
    }
};

TEST_F(MagicCaseTest, EachPrizeWinsWithItsRateOverManySeededOpenings) {
    struct CaseRates {
        const char* name;
        std::vector<std::pair<const char*, float>> prizes;
        std::vector<double> shares;
    };
    const std::vector<CaseRates> cases = {
        {"coinsAndABooster", {{"GoldPackRandom", 0.7f}, {"BoostIncomeRandom", 0.3f}}, {0.7, 0.3}},
        {"shortOfOne", {{"CrystalHandful", 0.4f}, {"TicketBundle", 0.4f}}, {0.5, 0.5}},
        {"theShippedCase", {}, {0.35, 0.2, 0.15, 0.1, 0.1, 0.1}},
    };
    for (const CaseRates& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ItemMagicCaseConfig> prizes = catalogue().containerMagicCase;
        if (!c.prizes.empty()) {
            prizes.clear();
            for (const auto& [id, rate] : c.prizes)
                prizes.push_back({catalogue().getItemInventory(id), rate});
        }
        ASSERT_EQ(prizes.size(), c.shares.size());
        constexpr int kDraws = 40000;
        engine::Random random(99);
        std::vector<int> wins(prizes.size(), 0);
        for (int i = 0; i < kDraws; ++i) {
            const int won = BoxMagicCase::drawPrizeIndex(prizes, random);
            ASSERT_GE(won, 0);
            ++wins[static_cast<std::size_t>(won)];
        }
        // A fixed seed: the counts are the same on every run; 0.015 is over six standard
        // deviations of a share drawn 40000 times, so the seed proves the rule, not its luck.
        for (std::size_t i = 0; i < prizes.size(); ++i)
            EXPECT_NEAR(wins[i] / double(kDraws), c.shares[i], 0.015) << "prize " << i;
    }
    engine::Random random(1);
    EXPECT_EQ(BoxMagicCase::drawPrizeIndex({}, random), -1);
}

TEST_F(MagicCaseTest, TheReelLandsOnTheDrawnPrizeInTheMiddleAndGivesExactlyThat) {
    place("Mub1");
    place("Mub2");  // an income, so coin prizes are worth something
    const std::vector<ItemMagicCaseConfig>& prizes = catalogue().containerMagicCase;
    for (int opening = 0; opening < 6; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        std::map<std::string, BigAmount> before;
        for (const char* id : {"Coin", "Crystal", "TicketSpin"})
            before[id] = record(id).QuantityBig();
        openAndLand();

        const std::vector<Mub::ItemMagicCase*> symbols = box().symbols();
        ASSERT_EQ(symbols.size(), 5u);
        Mub::ItemMagicCase& middle = *symbols[BoxMagicCase::kPrizeElement];
        // Every symbol back on its rest, the third one in the middle of the window.
        EXPECT_FLOAT_EQ(middle.gameObject().localPosition().y, 0.0f);
        ASSERT_GE(box().resultIndex(), 0);
        EXPECT_EQ(middle.shownIndex, box().resultIndex());
        EXPECT_EQ(middle.fixSkinIndex, box().resultIndex());

        const Mub::ItemMagicCaseInfo& prize = box().lastPrize();
        const Mub::BaseItemGame* drawn = prizes[static_cast<std::size_t>(box().resultIndex())].item;
        ASSERT_NE(prize.item, nullptr);
        EXPECT_EQ(middle.lastItem.item, prize.item);
        if (dynamic_cast<const Mub::IExtractItem*>(drawn) == nullptr) {
            EXPECT_EQ(prize.item, drawn);
            EXPECT_EQ(prize.quantity, "1");
        }
        if (const auto held = before.find(prize.item->itemID); held != before.end()) {
            EXPECT_EQ(record(held->first).QuantityBig() - held->second, BigAmount(prize.quantity));
        }
        EXPECT_NE(box().resultLabel->text(), "");
        frames(int(BoxMagicCase::kCloseAfter * 60));
        EXPECT_FALSE(open(hud().boxMagicCase)) << "closes two seconds after landing";
    }
}

TEST_F(MagicCaseTest, TheOpenButtonWaitsForAnAdvertisementAndRetriesWhileThePreviewIsOpen) {
    ads().setFill(false);
    ads().setLoaded(false);
    ads().setLoadSeconds(1);
    hud().showBoxMagicCaseContain();
    frames(3);
    ASSERT_TRUE(open(hud().boxMagicCaseContain));
    EXPECT_EQ(preview().getActiveItems().size(), catalogue().containerMagicCase.size());
    EXPECT_FALSE(preview().btnOpen->interactable());
    EXPECT_EQ(preview().adState->text(), "Finding a video for you...");
    frames(6 * 60);  // the first load gives up after 5 s: the preview says so and asks again
    EXPECT_EQ(preview().adState->text(), "No video right now. Looking again...");
    EXPECT_FALSE(game().resultLoad.empty());

    ads().setFill(true);
    frames(6 * 60);
    EXPECT_TRUE(preview().btnOpen->interactable());
    EXPECT_EQ(preview().adState->text(), "");
}

TEST_F(MagicCaseTest, ClosingThePreviewStopsAskingForAdvertisements) {
    ads().setFill(false);
    ads().setLoaded(false);
    hud().showBoxMagicCaseContain();
    frames(3);
    EXPECT_FALSE(game().resultLoad.empty());
    hud().boxMagicCaseContain->close();
    frames(12 * 60);
    EXPECT_TRUE(game().resultLoad.empty());
}

// How the advertisement of an opening ends; none of these opens the case or gives anything.
struct NoOpeningCase {
    const char* name;
    bool skipped;  // false: no advertisement could be shown at all

    friend void PrintTo(const NoOpeningCase& c, std::ostream* os) { *os << c.name; }
};

class MagicCaseNoOpeningTest : public MagicCaseTest,
                               public ::testing::WithParamInterface<NoOpeningCase> {};

TEST_P(MagicCaseNoOpeningTest, AnAdvertisementNotWatchedToTheEndGivesNothing) {
    place("Mub1");
    const auto before = holdings();
    hud().showBoxMagicCaseContain();
    frames(3);
    ASSERT_TRUE(preview().btnOpen->interactable());
    ads().setAutoOutcome(false);
    if (!GetParam().skipped) {
        // Gone between the button lighting up and the press.
        ads().setFill(false);
        ads().setLoaded(false);
    }
    preview().btnOpen->onClick();
    frames(4 * 60);
    EXPECT_FALSE(open(hud().boxMagicCaseContain));
    EXPECT_FALSE(open(hud().boxMagicCase));
    EXPECT_EQ(holdings(), before);
}

INSTANTIATE_TEST_SUITE_P(Ads, MagicCaseNoOpeningTest,
                         ::testing::Values(NoOpeningCase{"skipped", true},
                                           NoOpeningCase{"noneShown", false}),
                         mubtest::CaseName());

TEST_F(MagicCaseTest, AWatchedAdvertisementOpensTheCase) {
    hud().showBoxMagicCaseContain();
    frames(3);
    preview().btnOpen->onClick();
    frames(30);
    EXPECT_FALSE(open(hud().boxMagicCaseContain));
    EXPECT_TRUE(open(hud().boxMagicCase));
}

TEST_F(MagicCaseTest, ACaseClosedBeforeItLandsStillGivesItsPrize) {
    place("Mub1");
    for (const bool spun : {false, true}) {
        SCOPED_TRACE(spun ? "mid-spin" : "never spun");
        const auto before = holdings();
        hud().boxMagicCase->show();
        frames(30);
        if (spun) {
            box().startRoll();
            frames(20);  // before the draw
        }
        hud().boxMagicCase->close();
        EXPECT_TRUE(box().given());
        ASSERT_GE(box().resultIndex(), 0);
        frames(70);
        EXPECT_NE(holdings(), before);
        EXPECT_FALSE(open(hud().boxMagicCase));
        EXPECT_FALSE(box().blockTouch->activeSelf());
    }
}

}  // namespace
