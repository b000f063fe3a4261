// The multiply bonus: six of one creature for a purchase, on its page however full, as a
// one-time or a 3-hour offer whose timer the dialog follows.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/ShopItemInfo.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "data/player/ZoneInstanceSaved.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "rewards/BoxMultiplyBonus.hpp"
#include "rewards/RewardFixture.hpp"
#include "support/CaseName.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace {

using Mub::BoxMultiplyBonus;

// An offer is known by one timer, whose ID is built from the sold item's ID, the creature and the
// zone. The helpers build that same ID, so a test can plant an offer before the dialog opens or
// look up the one the dialog filed. They dereference what they find, so the creature and "Zone1"
// must exist.
class MultiplyBonusTest : public mubtest::RewardFixture {
  protected:
    BoxMultiplyBonus& offer() { return *engine().findObjectOfType<BoxMultiplyBonus>(true); }
    const Mub::ShopItemInfo& offerRow() { return catalogue().packageMultiplyBonus1; }
    const Mub::CreatureItem& kind(const std::string& id) { return *catalogue().getCreature(id); }
    // A reference into the saved world, not a copy: a page fetched before a purchase shows what
    // the purchase added.
    Mub::MapInstanceSaved& pageOf(const std::string& id) {
        return *database().worldData.getZone("Zone1")->getMap(kind(id).parentMap->itemID);
    }
    std::string timerOf(const std::string& creature) {
        return BoxMultiplyBonus::timerID(offerRow().itemSell->itemID, creature, "Zone1");
    }
    // Makes the store answer the next purchases.
    void purchasesAnswer(bool bought) { store().setAutoOutcome(bought); }
    // Files an offer that has already run for `counted` seconds, leaving kOfferSeconds minus that
    // on the clock. The fields are set before addTime, so the database receives the timer
    // complete.
    void fileOffer(const std::string& creature, double counted = 0.0) {
        Mub::TimeCounterInfo timer(timerOf(creature), BoxMultiplyBonus::kOfferSeconds);
        timer.autoRemoveIfToDestiny = true;
        timer.counterTime = counted;
        database().addTime(timer);
    }
};

struct PageCase {
    const char* name;
    int standing;  // creatures on the page before the purchase
};

class MultiplyBonusPageTest : public MultiplyBonusTest,
                              public ::testing::WithParamInterface<PageCase> {};

TEST_P(MultiplyBonusPageTest, SixEggsOfTheCreatureLandOnItsPageHoweverFull) {
    const PageCase& c = GetParam();
    // Mub1 is placed to fill the page that Mub2 belongs to; the assertion below proves that they
    // share it and that nothing else stood there.
    for (int i = 0; i < c.standing; ++i)
        place("Mub1");
    Mub::MapInstanceSaved& page = pageOf("Mub2");
    const std::size_t before = page.creatures.size();
    ASSERT_EQ(before, static_cast<std::size_t>(c.standing));

    offer().showData(offerRow(), kind("Mub2"));
    frames(2);
    purchasesAnswer(true);
    offer().buy();
    frames(3);

    // From 0 the page grows to 6 and from 15 to 21, so the room left on a page must not cap the
    // bonus.
    ASSERT_EQ(page.creatures.size(), before + BoxMultiplyBonus::kCopies);
    // New entries are appended, so those from `before` on came with the purchase. The cast checks
    // that each was saved as an egg, not as a standing creature.
    for (std::size_t i = before; i < page.creatures.size(); ++i) {
        const auto* egg =
            dynamic_cast<const Mub::PackageCreatureInstanceSaved*>(page.creatures[i].get());
        ASSERT_NE(egg, nullptr) << i;
        EXPECT_EQ(egg->creature, "Mub2") << i;
    }
    // What arrived is shown, and the offer is over.
    EXPECT_TRUE(open(reward().container));
    ASSERT_EQ(reward().getActiveItems().size(), 1u);
    EXPECT_EQ(reward().getActiveItems()[0]->quantity->text(), "6");
    EXPECT_EQ(database().getTime(timerOf("Mub2")), nullptr);
    frames(30);
    EXPECT_FALSE(open(offer().container));
}

INSTANTIATE_TEST_SUITE_P(MultiplyBonus, MultiplyBonusPageTest,
                         ::testing::Values(PageCase{"emptyPage", 0},
                                           PageCase{"nearlyFullPage", 15}),
                         mubtest::CaseName());

TEST_F(MultiplyBonusTest, AFailedPurchaseChangesNothing) {
    offer().showData(offerRow(), kind("Mub2"));
    frames(2);
    const std::size_t before = pageOf("Mub2").creatures.size();
    purchasesAnswer(false);
    offer().buy();
    frames(3);
    EXPECT_EQ(pageOf("Mub2").creatures.size(), before);
    EXPECT_TRUE(open(offer().container));
    EXPECT_FALSE(open(reward().container));
    EXPECT_FALSE(offer().loading->activeSelf());
}

TEST_F(MultiplyBonusTest, ARunningOfferCountsDownAndClosesTheDialogWhenItEnds) {
    // 10675 of the 10800 seconds are gone, so 125 are left: 0 hours, 2 minutes and 5 seconds, the
    // text expected below.
    fileOffer("Mub3", 10800.0 - 125.0);
    offer().showData(offerRow(), kind("Mub3"));
    frames(2);
    // A timer already on file settles the kind of offer: the dialog adopts it and shows the
    // countdown, whatever a new offer would have drawn.
    EXPECT_EQ(offer().listentTime, timerOf("Mub3"));
    EXPECT_TRUE(offer().boxTime->activeSelf());
    EXPECT_FALSE(offer().onetimeOffer->activeSelf());
    EXPECT_EQ(offer().boxTime->getComponentInChildren<engine::Label>(true)->text(), "0H 2M 5S");

    // Removing the timer by hand stands in for its running out; the dialog listens to the timer's
    // ID and has to notice by itself.
    database().removeTime(database().getTime(timerOf("Mub3")));
    frames(30);
    EXPECT_FALSE(open(offer().container));
}

TEST_F(MultiplyBonusTest, NewOffersAreTimedTwoTimesInThreeAndOneTimeOtherwise) {
    int timed = 0;
    int oneTime = 0;
    for (int i = 1; i <= 12; ++i) {
        // A new creature in each round means a new timer ID, so no round picks up the offer an
        // earlier one filed.
        const std::string creature = "Mub" + std::to_string(i);
        offer().showData(offerRow(), kind(creature));
        frame();
        const Mub::TimeCounterInfo* timer = database().getTime(timerOf(creature));
        // boxTime tells which kind was drawn, and the rest must agree with it: a timed offer has a
        // timer on file and listens to it, a one-time offer has neither.
        if (offer().boxTime->activeSelf()) {
            ++timed;
            ASSERT_NE(timer, nullptr) << creature;
            EXPECT_EQ(timer->destinyIfHave, BoxMultiplyBonus::kOfferSeconds);
            EXPECT_TRUE(timer->autoRemoveIfToDestiny);
            EXPECT_EQ(offer().listentTime, timerOf(creature));
        } else {
            ++oneTime;
            EXPECT_TRUE(offer().onetimeOffer->activeSelf()) << creature;
            EXPECT_EQ(timer, nullptr) << creature;
            EXPECT_TRUE(offer().listentTime.empty()) << creature;
        }
    }
    // Two in three of twelve is 8 timed to 4 one-time; the bounds are looser, accepting from 7 to
    // 11 timed.
    EXPECT_GT(timed, oneTime);
    EXPECT_GT(oneTime, 0);
}

TEST_F(MultiplyBonusTest, ATimedOfferGetsAHudIconThatOpensItAgain) {
    fileOffer("Mub5", 600.0);
    hud().checkExistMultiplyBonus();
    frames(5);
    engine::SceneObject* icons = hud().attachMentPackageMultiplyBonus.get();
    ASSERT_NE(icons, nullptr);
    engine::SceneObject* icon = nullptr;
    for (engine::SceneObject* child : icons->children()) {
        if (child->name() == timerOf("Mub5")) icon = child;
    }
    ASSERT_NE(icon, nullptr);
    const auto* picture = icon->getComponentInChildren<engine::Sprite>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->spriteName(), "Icons/MultiplyBonus");

    icon->getComponent<engine::Button>()->onClick();
    frames(2);
    EXPECT_TRUE(open(offer().container));
    // Compared by address: the icon must lead back to the catalogue's own entry, not to a copy.
    EXPECT_EQ(offer()._creature, &kind("Mub5"));
    EXPECT_EQ(offer().listentTime, timerOf("Mub5"));
}

}  // namespace
