/*
 * Drives the era choice dialog and the new era dialog on a running game. A test first prepares the
 * zones' records so that leaders are free or used up, then opens a dialog with show(), lets frames
 * or seconds pass, and reads what the entries, buttons and pages display. The same dialog object
 * serves repeated calls of show() within a test, so a layout or a choice could carry over from one
 * call to the next, and two tests look for exactly that. Offers and rating requests come only
 * after some of the openings, so those tests repeat the steps and check bounds instead of exact
 * counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressionGame.hpp"
#include "data/catalogue/CreatureCollectionTree.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/ShopItemInfo.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/services/OutsideServices.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Collider.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "map/BoxMapInZone.hpp"
#include "progression/ItemSelectEra.hpp"
#include "support/CaseName.hpp"
#include "ui/KepaGroupTab.hpp"
#include "ui/UIElement.hpp"

namespace mubtest {
namespace {

class EraBoxesTest : public ProgressionGame {
  protected:
    // Keeps the order of the ids, which is what lets the tests compare entry i of the dialog with
    // leader i of the case.
    std::vector<const Mub::CreatureItem*> kinds(const std::vector<std::string>& ids) {
        std::vector<const Mub::CreatureItem*> out;
        for (const std::string& id : ids)
            out.push_back(catalogue().getCreature(id));
        return out;
    }
    // Records `leader` for its era's page in `count` zones not used by an earlier call (a
    // zone holds one leader per page).
    void useLeaderInZones(const std::string& leader, int count) {
        // The record is kept under the page that belongs to the leader's own era, so the same
        // leader always lands on the same page, whichever zone is used.
        const std::string& map = catalogue().getTreeByLeader(leader)->map->itemID;
        for (int i = 0; i < count; ++i) {
            // A failing ASSERT leaves only this helper and not the test that called it. It also
            // needs the function to return void.
            ASSERT_LT(nextZone_, database().zoneInfos.size());
            database().zoneInfos[nextZone_++]->addLeader(map, leader);
        }
    }
    std::vector<Mub::ItemSelectEra*> choices() { return selectEraBox()->getActiveItems(); }
    // Index of the next zone to fill, kept across calls within a test. With counts {1, 2} for
    // Mub13 and Mub43, the first takes zone 0 and the second takes zones 1 and 2.
    std::size_t nextZone_ = 0;

    // Judges by the collider, since a greyed entry stays visible and active but must not react to
    // taps. A missing collider counts as not pickable.
    static bool pickable(Mub::ItemSelectEra* entry) {
        engine::Collider* collider = entry->gameObject().getComponent<engine::Collider>();
        return collider != nullptr && collider->enabled();
    }
};

// leaders, usedIn and pickable run in parallel with one element per choice, so all three need the
// same length.
struct ChoiceCase {
    const char* name;
    std::vector<std::string> leaders;
    // Zones already using each leader.
    std::vector<int> usedIn;
    // One letter per choice: o can be picked, x greyed.
    std::string pickable;
    // Index into leaders of the choice made on opening, or -1 when every leader is used up.
    int preselected;
};

class EraChoiceTest : public EraBoxesTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(EraChoiceTest, UsedUpLeadersAreGreyedAndTheFirstFreeOneIsChosen) {
    const ChoiceCase& c = GetParam();
    // The zones are filled before show(), so the dialog already finds the leaders used when it
    // sets up its entries.
    for (std::size_t i = 0; i < c.leaders.size(); ++i)
        useLeaderInZones(c.leaders[i], c.usedIn[i]);
    selectEraBox()->show(kinds(c.leaders));
    seconds(0.1);
    const std::vector<Mub::ItemSelectEra*> entries = choices();
    ASSERT_EQ(entries.size(), c.leaders.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // For "xo" the first entry must have its collider off and both sprites tinted to kGrey's
        // red value, while the second is enabled at full 1.0.
        const bool expected = c.pickable[i] == 'o';
        EXPECT_EQ(pickable(entries[i]), expected) << c.leaders[i];
        const float shade = expected ? 1.0f : Mub::ItemSelectEra::kGrey.r;
        EXPECT_EQ(entries[i]->icon->color().r, shade) << c.leaders[i];
        EXPECT_EQ(entries[i]->card->color().r, shade) << c.leaders[i];
    }
    EXPECT_EQ(selectEraBox()->selectab, c.preselected);
    // The two buttons exclude each other: with a choice available the player can confirm but not
    // close, and with -1 the player can close but not confirm.
    EXPECT_EQ(selectEraBox()->confirm->interactable(), c.preselected >= 0);
    EXPECT_EQ(selectEraBox()->closeButton->activeSelf(), c.preselected < 0)
        << "a choice that can be made must be made";
    // With -1 there is no leader to compare with, and the index would fall outside the list.
    if (c.preselected >= 0) {
        EXPECT_EQ(selectEraBox()->selectCreature->itemID,
                  c.leaders[static_cast<std::size_t>(c.preselected)]);
        EXPECT_EQ(selectEraBox()->tabs->currentTab, c.preselected);
    }
}

// In the last case Mub13 is used in one zone and stays free, Mub43 is used in two and is greyed,
// and Mub73 is unused. That gives "oxo", with index 0 as the first free choice.
INSTANTIATE_TEST_SUITE_P(
    Cases, EraChoiceTest,
    ::testing::Values(ChoiceCase{"BothFree", {"Mub19", "Mub31"}, {0, 0}, "oo", 0},
                      ChoiceCase{"FirstUsedUp", {"Mub19", "Mub31"}, {1, 0}, "xo", 1},
                      ChoiceCase{"BothUsedUp", {"Mub19", "Mub31"}, {1, 1}, "xx", -1},
                      // A leader with two final kinds is used up only in a second zone.
                      ChoiceCase{
                          "TwoWaysUsedOnce", {"Mub13", "Mub43", "Mub73"}, {1, 2, 0}, "oxo", 0}),
    mubtest::CaseName());

// scale is the expected local scale of each entry, and cellWidth is both the grid's cell width and
// the distance between neighbours.
struct LayoutCase {
    std::vector<std::string> leaders;
    float scale;
    float cellWidth;
};

class EraChoiceLayoutTest : public EraBoxesTest,
                            public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(EraChoiceLayoutTest, ManyChoicesAreDrawnSmallerInNarrowerCells) {
    const LayoutCase& c = GetParam();
    selectEraBox()->show(kinds(c.leaders));
    frame();
    EXPECT_FLOAT_EQ(selectEraBox()->grid->cellWidth, c.cellWidth);
    const std::vector<Mub::ItemSelectEra*> entries = choices();
    ASSERT_EQ(entries.size(), c.leaders.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_FLOAT_EQ(entries[i]->gameObject().localScale().x, c.scale);
        // Neighbours must be one cell apart from left to right, so three choices sit at offsets 0,
        // 156.5 and 313 from the first. The first entry has no neighbour before it to measure
        // from.
        if (i > 0) {
            EXPECT_NEAR(entries[i]->gameObject().localPosition().x -
                            entries[i - 1]->gameObject().localPosition().x,
                        c.cellWidth, 0.01f);
        }
    }
}

// Three choices shrink to 0.8 in narrower cells, while one or two keep full size in the wide
// cells.
INSTANTIATE_TEST_SUITE_P(Cases, EraChoiceLayoutTest,
                         ::testing::Values(LayoutCase{{"Mub13", "Mub43", "Mub73"}, 0.8f, 156.5f},
                                           LayoutCase{{"Mub19", "Mub31"}, 1.0f, 225.1f},
                                           LayoutCase{{"Mub19"}, 1.0f, 225.1f}));

// Three choices are shown first and two after them, so a leftover third entry or a scale still at
// 0.8 would show up in the second layout.
TEST_F(EraBoxesTest, ThreeChoicesAfterTwoKeepOnlyTheThreeAndTheirLayout) {
    selectEraBox()->show(kinds({"Mub13", "Mub43", "Mub73"}));
    frame();
    selectEraBox()->show(kinds({"Mub19", "Mub31"}));
    frame();
    const std::vector<Mub::ItemSelectEra*> entries = choices();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FLOAT_EQ(entries[0]->gameObject().localScale().x, 1.0f);
    EXPECT_EQ(entries[1]->nameEra->text(), catalogue().getTreeByLeader("Mub31")->className.Value());
}

TEST_F(EraBoxesTest, ConfirmingRunsTheMergesActionWithTheChosenLeader) {
    selectEraBox()->show(kinds({"Mub19", "Mub31"}));
    seconds(0.1);
    // Moves away from the preselected first entry, so the test can tell the player's choice from
    // the default one.
    selectEraBox()->tabs->changeTab(1);
    std::string chosen;
    // The action reads selectCreature only when it runs, so the chosen leader must still be set at
    // that moment.
    selectEraBox()->onClose([&] { chosen = selectEraBox()->selectCreature->itemID; });
    selectEraBox()->ok();
    // No frame has passed since ok(), so the action must run within that call. Only the closing of
    // the container is given time, half a second.
    EXPECT_EQ(chosen, "Mub31");
    seconds(0.5);
    EXPECT_FALSE(selectEraBox()->container->gameObject().activeSelf());
}

TEST_F(EraBoxesTest, TappingAChoicePicksItAndAGreyedOneIsNotPicked) {
    // Mub13 needs two zones to be used up, because a single use would leave it pickable.
    useLeaderInZones("Mub13", 2);
    selectEraBox()->show(kinds({"Mub13", "Mub43", "Mub73"}));
    seconds(0.5);
    // Sends a real press and release at the entry's position, so the tap goes through the input
    // system and the entry's collider instead of calling the dialog directly. The frame afterwards
    // gives the tap time to be handled.
    auto tapEntry = [this](int i) {
        const engine::Vec3 at =
            choices()[static_cast<std::size_t>(i)]->gameObject().worldPosition();
        auto& input = engine::InputSystem::of(engine());
        input.press(at.x, at.y);
        input.release(at.x, at.y);
        frame();
    };
    // Mub13 at index 0 is used up, so the choice made on opening is the first free one, at index
    // 1.
    EXPECT_EQ(selectEraBox()->selectCreature->itemID, "Mub43");
    tapEntry(2);
    EXPECT_EQ(selectEraBox()->selectCreature->itemID, "Mub73");
    EXPECT_EQ(selectEraBox()->tabs->currentTab, 2);
    tapEntry(0);
    EXPECT_EQ(selectEraBox()->selectCreature->itemID, "Mub73") << "Mub13 is used up";
}

TEST_F(EraBoxesTest, NothingToConfirmWhenEveryLeaderIsUsedUp) {
    // A choice made in another zone is still held by the dialog.
    selectEraBox()->show(kinds({"Mub19", "Mub31"}));
    seconds(0.1);
    selectEraBox()->container->closeActive(true);
    useLeaderInZones("Mub19", 1);
    useLeaderInZones("Mub31", 1);
    selectEraBox()->show(kinds({"Mub19", "Mub31"}));
    seconds(0.1);
    bool ran = false;
    selectEraBox()->onClose([&] { ran = true; });
    // Both leaders are used up now, so ok() must neither run the action nor close the box, even
    // though Mub19 was the valid choice in the first show().
    selectEraBox()->ok();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(selectEraBox()->container->gameObject().activeSelf());
}

TEST_F(EraBoxesTest, MultiplyBonusIsOfferedTwoSecondsAfterSomeChoicesWithTheRanksPackage) {
    // The package is kept by address, since the check below is for the catalogue's own entry and
    // not for an equal copy.
    struct Offer {
        std::string kind;
        const Mub::ShopItemInfo* package;
    };
    std::vector<Offer> offers;
    // Recording takes the place of opening the offer, so no further dialog covers the era choice
    // between rounds.
    selectEraBox()->openMultiplyBonusOffer = [&](const Mub::CreatureItem& kind,
                                                 const Mub::ShopItemInfo& package) {
        offers.push_back({kind.itemID, &package});
    };
    // Whether a choice leads to an offer varies, so the test asks for at least one offer and for
    // fewer offers than tries.
    const int tries = 16;
    int immediate = 0;
    for (int i = 0; i < tries; ++i) {
        // Mub13 stands low in the tree, Mub79 high.
        const std::vector<std::string> leaders = i % 2 == 0
                                                     ? std::vector<std::string>{"Mub13", "Mub43"}
                                                     : std::vector<std::string>{"Mub79", "Mub91"};
        selectEraBox()->show(kinds(leaders));
        seconds(0.1);
        // Each round counts the offers that arrive within 1.9 seconds of ok(), which must be none.
        // The further 0.2 seconds bring it to 2.1, so a round's own offer arrives before the next
        // round starts and is not counted there.
        const std::size_t before = offers.size();
        selectEraBox()->ok();
        seconds(1.9);
        immediate += static_cast<int>(offers.size() - before);
        seconds(0.2);
    }
    EXPECT_EQ(immediate, 0) << "an offer waits two seconds";
    EXPECT_GT(offers.size(), 0u);
    EXPECT_LT(offers.size(), static_cast<std::size_t>(tries));
    for (const Offer& offer : offers) {
        // The boundary belongs to the lower package: rank 14 still gets packageMultiplyBonus1, and
        // rank 15 is the first to get packageMultiplyBonus2.
        const int rank = catalogue().getCreature(offer.kind)->RankChild;
        EXPECT_EQ(offer.package, rank > 14 ? &catalogue().packageMultiplyBonus2
                                           : &catalogue().packageMultiplyBonus1)
            << offer.kind << " rank " << rank;
    }
}

TEST_F(EraBoxesTest, NewEraRecordsItsLeaderAndShowsTheZonesPages) {
    newEraBox()->show("Mub7");
    frame();
    // Map1_2 is the page of Mub7's era, so the new leader must be recorded under that id.
    const std::string* leader = zone().leaderOf("Map1_2");
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(*leader, "Mub7");
    EXPECT_EQ(newEraBox()->nameEra->text(), catalogue().getTreeByLeader("Mub7")->className.Value());
    EXPECT_TRUE(newEraBox()->container->gameObject().activeSelf());

    const std::vector<Mub::ItemStatusMapInZone*> pages = newEraBox()->boxMap->getActiveItems();
    ASSERT_EQ(pages.size(), catalogue().MapCollection.size());
    // One row per page, in page order. The loop indexes the rows by page, so a page added to the
    // catalogue's MapCollection needs a row here too.
    struct Expected {
        const char* id;
        bool isUnlock;
        bool current;
        const char* leader;
        const char* bar;
    };
    const Expected expected[] = {{"Map1_1", true, false, "Mub1", "UI/StatusPrevious"},
                                 {"Map1_2", true, true, "Mub7", "UI/StatusCurrent"},
                                 {"Map1_3", false, false, "", "UI/StatusLocked"},
                                 {"Map1_4", false, false, "", "UI/StatusLocked"},
                                 {"Map1_5", false, false, "", "UI/StatusLocked"}};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const Mub::MapStatusInZoneInfo& info = pages[i]->_info;
        const Expected& e = expected[i];
        EXPECT_EQ(info.id, e.id);
        EXPECT_EQ(info.isUnlock, e.isUnlock) << e.id;
        EXPECT_EQ(info.current, e.current) << e.id;
        EXPECT_EQ(info.leader, e.leader) << e.id;
        EXPECT_EQ(pages[i]->statusbar->spriteName(), e.bar) << e.id;
        // In these rows a page has a leader exactly when it is unlocked, so the leader also tells
        // whether the lock shows. The next test covers a page where the two differ.
        const bool hasLeader = std::string(e.leader).size() > 0;
        EXPECT_EQ(pages[i]->icon->gameObject().activeSelf(), hasLeader) << e.id;
        EXPECT_EQ(pages[i]->iconLeader->gameObject().activeSelf(), hasLeader) << e.id;
        EXPECT_EQ(pages[i]->lockIcon->activeSelf(), !hasLeader) << e.id;
        if (hasLeader) {
            EXPECT_EQ(pages[i]->icon->color().r, 1.0f) << e.id;
        }
    }
}

TEST_F(EraBoxesTest, PageWithALeaderThatIsNotOpenShowsItsIconBlack) {
    Mub::ItemStatusMapInZone* page = nullptr;
    newEraBox()->show("Mub7");
    frame();
    page = newEraBox()->boxMap->getActiveItems()[2];
    // Gives the third page a leader while leaving it locked, a mix that show() does not produce in
    // the test above. The icon must then be visible but black, under the locked bar.
    page->setInfo({"Map1_3", false, false, "Mub13"});
    EXPECT_TRUE(page->icon->gameObject().activeSelf());
    EXPECT_EQ(page->icon->color().r, 0.0f);
    EXPECT_EQ(page->statusbar->spriteName(), "UI/StatusLocked");
    // After the updates the icons sit on their slot's depth.
    frame();
    EXPECT_EQ(page->icon->depth(),
              page->icon->gameObject().parent()->getComponent<engine::Widget>()->depth());
}

TEST_F(EraBoxesTest, UnknownLeaderRecordsNothingButTheBoxStillOpens) {
    // Taken by value, so the comparison is with the records as they stood before show().
    const auto before = zone().leaderSelected;
    newEraBox()->show("Mub999");
    frame();
    EXPECT_EQ(zone().leaderSelected, before);
    EXPECT_TRUE(newEraBox()->container->gameObject().activeSelf());
}

// The first flag is the state before the eras, the next two set how the simulated review service
// behaves, and the last is the saved "Rating" setting expected at the end.
struct RatingCase {
    const char* name;
    bool ratedBefore;
    bool playerRates;
    bool requestsDisabled;
    // How many times the rating dialog may be shown over the eras: [min, max].
    int minAsked;
    int maxAsked;
    bool ratedAfter;
};

class RatingTest : public EraBoxesTest, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(RatingTest, AskedNowAndThenUntilThePlayerRates) {
    const RatingCase& c = GetParam();
    if (c.ratedBefore) Mub::GameManager::saveSetting("Rating", true);
    auto& services = engine::OutsideServices::of(engine());
    // The answer and the disabled flag are set before the first era opens, so they hold for all
    // twelve rounds.
    services.setSimulatedReviewAnswer(c.playerRates);
    services.setReviewRequestsDisabled(c.requestsDisabled);
    const int eras = 12;
    for (int i = 0; i < eras; ++i) {
        newEraBox()->show("Mub7");
        seconds(0.9);
        // At 0.9 seconds into round i only the i earlier rounds can have asked, so a count above i
        // means this round asked too soon. The next 0.2 seconds pass the one-second mark.
        EXPECT_LE(services.reviewRequestCount(), i) << "never before a second has passed";
        seconds(0.2);
        newEraBox()->container->closeActive(true);
    }
    EXPECT_GE(services.reviewRequestCount(), c.minAsked);
    EXPECT_LE(services.reviewRequestCount(), c.maxAsked);
    EXPECT_EQ(Mub::GameManager::loadSetting<bool>("Rating", false), c.ratedAfter);
}

// A player who rates is asked exactly once in twelve eras. One who declines is asked again, at
// least twice, but not at every era, hence at most 11. With requests disabled the count stays 0
// and the setting stays false, although the simulated player would have rated.
INSTANTIATE_TEST_SUITE_P(
    Cases, RatingTest,
    ::testing::Values(RatingCase{"NeverAgainOnceRated", true, true, false, 0, 0, true},
                      RatingCase{"UntilThePlayerRates", false, true, false, 1, 1, true},
                      RatingCase{"PlayerDeclines", false, false, false, 2, 11, false},
                      RatingCase{"RequestsDisabled", false, true, true, 0, 0, false}),
    mubtest::CaseName());

}  // namespace
}  // namespace mubtest
