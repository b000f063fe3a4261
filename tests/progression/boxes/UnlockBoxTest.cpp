/*
 * Checks the dialog that announces a newly unlocked kind: the crystal it pays, the starter kit it
 * offers when it closes and the strip of kinds it shows. Tests prepare the saved data first, open
 * the box with show, then play frames so that its timed steps run before anything is read. The
 * saved "FirstUnlockMub6" flag links one closing to the next, so the starter-kit rows depend on
 * the order in which their kinds are announced. The strip tests set the zone's progress before
 * opening the box and then compare its slots with the page by position.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ProgressionGame.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/ShopItemInfo.hpp"
#include "economy/BigAmount.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/BoxCreatureInMap.hpp"
#include "progression/InventorySlot.hpp"
#include "progression/ItemUnlockSmall.hpp"
#include "support/CaseName.hpp"
#include "ui/UIElement.hpp"

namespace mubtest {
namespace {

// The order matters: the strip tests compare slot i with entry i, and the letters of
// StripCase::bars follow the same order.
const std::vector<std::string> kFirstPage{"Mub1", "Mub2", "Mub3", "Mub4", "Mub5", "Mub6"};

class UnlockBoxTest : public ProgressionGame {
  protected:
    // Opens the box for `kindId`, lets the crystal fly and closes the box again.
    void announce(const std::string& kindId) {
        unlockBox()->show(kindId);
        // Half a second is 30 frames, enough to pass the quarter second after which the crystal is
        // paid.
        seconds(0.5);
        unlockBox()->container->close();
        // These frames let the effects of closing happen before the caller checks them.
        seconds(0.5);
    }
    // Puts the HUD's crystal counter at the top right of the screen.
    engine::SceneObject& crystalSlot() {
        engine::SceneObject* hud = engine().activeScene().createObject("HUD");
        engine::SceneObject* slot = hud->createChild("Crystal");
        // The counter must stand higher than the box's reward, because the flight test expects the
        // crystal to climb past the halfway height.
        slot->setLocalPosition({300, 850, 0});
        slot->addComponent<Mub::InventorySlot>()->itemID = "Crystal";
        return *slot;
    }
};

// One row of the starter-kit test: the saved flag at the start, the kinds announced in turn within
// one running game, and the totals expected after the last closing.
struct StarterKitCase {
    const char* name;
    // The stored flag before, or none when it was never stored.
    std::optional<bool> storedBefore;
    std::vector<std::string> unlocks;
    int offers;
    // Read back with a default of true, so true also covers a flag that was not written at all.
    bool storedAfter;
};

class StarterKitTest : public UnlockBoxTest,
                       public ::testing::WithParamInterface<StarterKitCase> {};

TEST_P(StarterKitTest, OfferedWhenTheFirstSixthKindsBoxCloses) {
    const StarterKitCase& c = GetParam();
    // An empty optional leaves the key absent, which is different from storing true: it is the
    // state of a player who has not met this offer yet.
    if (c.storedBefore) Mub::GameManager::saveSetting("FirstUnlockMub6", *c.storedBefore);
    std::vector<const Mub::ShopItemInfo*> offered;
    // The pointers are kept so that the test can check afterwards that the offer is the
    // catalogue's own startedKit object and not an equal copy.
    unlockBox()->openPackageOffer = [&offered](const Mub::ShopItemInfo& offer) {
        offered.push_back(&offer);
    };
    for (const std::string& kindId : c.unlocks) {
        unlockBox()->show(kindId);
        seconds(0.5);
        // Counted after the box has opened, so the check below limits what this one closing adds.
        const std::size_t before = offered.size();
        unlockBox()->container->close();
        seconds(0.5);
        EXPECT_LE(offered.size(), before + 1) << "one offer per closing at most";
    }
    EXPECT_EQ(static_cast<int>(offered.size()), c.offers);
    for (const Mub::ShopItemInfo* offer : offered)
        EXPECT_EQ(offer, &catalogue().startedKit);
    EXPECT_EQ(Mub::GameManager::loadSetting<bool>("FirstUnlockMub6", true), c.storedAfter);
    // The hook for the offer must be gone after the last closing, whether or not an offer was
    // made.
    EXPECT_FALSE(unlockBox()->startedKitHooked());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StarterKitTest,
    ::testing::Values(StarterKitCase{"FirstSixthKind", std::nullopt, {"Mub6"}, 1, false},
                      StarterKitCase{"SixthKindAgainInAnotherZone", false, {"Mub6"}, 0, false},
                      StarterKitCase{"OnlyTheFirstOfTwo", std::nullopt, {"Mub6", "Mub6"}, 1, false},
                      StarterKitCase{"AnotherKind", std::nullopt, {"Mub5", "Mub7"}, 0, true}),
    mubtest::CaseName());

TEST_F(UnlockBoxTest, StarterKitWithoutItsDialogIsDroppedQuietly) {
    // No openPackageOffer handler is set here, yet closing the box must still use up the flag and
    // remove the hook.
    announce("Mub6");
    EXPECT_FALSE(Mub::GameManager::loadSetting<bool>("FirstUnlockMub6", true));
    EXPECT_FALSE(unlockBox()->startedKitHooked());
}

TEST_F(UnlockBoxTest, CrystalIsPaidAfterAQuarterSecondEvenWithoutACounterOnScreen) {
    const std::string before = owned("Crystal");
    unlockBox()->show("Mub2");
    // 0.2 s is 12 frames and the payment is due after about 15. The next 0.1 s brings the total to
    // 18, so the two checks stand on either side of it.
    seconds(0.2);
    EXPECT_EQ(owned("Crystal"), before);
    seconds(0.1);
    // Amounts are compared as BigAmount, so the way the stored string is written does not matter.
    EXPECT_EQ(Mub::BigAmount(owned("Crystal")), Mub::BigAmount(before) + Mub::BigAmount(1));
}

TEST_F(UnlockBoxTest, CrystalIsPaidWhenTheBoxIsClosedBeforeItFlies) {
    const std::string before = owned("Crystal");
    unlockBox()->show("Mub2");
    frame();
    // Just one frame has passed, so the box closes well before the crystal is due. The half second
    // that follows runs past the usual payment time, and a gain of exactly 1 shows that the
    // crystal is neither lost nor paid twice.
    unlockBox()->container->closeActive(true);
    seconds(0.5);
    EXPECT_EQ(Mub::BigAmount(owned("Crystal")), Mub::BigAmount(before) + Mub::BigAmount(1));
}

TEST_F(UnlockBoxTest, CrystalFliesFromTheBoxIntoTheCounterAndIsGone) {
    engine::SceneObject& slot = crystalSlot();
    unlockBox()->show("Mub2");
    seconds(0.3);
    // The Ref turns false once the object is destroyed, so it can still be tested at the end,
    // where a plain pointer would dangle.
    engine::Ref<engine::SceneObject> flying(slot.find("FlyingCrystal"));
    ASSERT_TRUE(flying);
    EXPECT_EQ(flying->getComponent<engine::Sprite>()->spriteName(), "Icons/Crystal");
    // It starts where the box shows its reward, well away from the counter.
    const engine::Vec3 start = unlockBox()->attachMentDiamond->worldPosition();
    EXPECT_NEAR(flying->worldPosition().x, start.x, 1.0f);
    EXPECT_NEAR(flying->worldPosition().y, start.y, 1.0f);
    // It swells first, then shrinks away on its way to the counter.
    seconds(0.67);
    ASSERT_TRUE(flying);
    EXPECT_GT(flying->localScale().x, 1.3f);
    // The waits add up: 18, 41 and 27 frames put this check at about 1.43 s after opening, and the
    // last 0.3 s ends the flight by about 1.73 s.
    seconds(0.45);
    ASSERT_TRUE(flying);
    EXPECT_LT(flying->localScale().x, 0.6f);
    EXPECT_GT(flying->worldPosition().y, (start.y + slot.worldPosition().y) / 2.0f);
    seconds(0.3);
    EXPECT_FALSE(flying);
    EXPECT_EQ(slot.find("FlyingCrystal"), nullptr);
}

TEST_F(UnlockBoxTest, ShowsTheNewKindsName) {
    unlockBox()->show("Mub2");
    frame();
    // The name comes from the English strings that the fixture loads, not from the id.
    EXPECT_EQ(unlockBox()->nameCreature->text(), "Blobbin");
    EXPECT_TRUE(unlockBox()->container->gameObject().activeSelf());
}

struct StripCase {
    const char* name;
    std::vector<std::string> unlocked;
    std::string current;
    // One letter per kind of the page: C current, P passed, L locked.
    std::string bars;
};

class UnlockStripTest : public UnlockBoxTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(UnlockStripTest, BarsAndSilhouettesFollowTheZonesProgress) {
    const StripCase& c = GetParam();
    // Every kind of the page is set either way, so what a new game has already discovered cannot
    // affect the row.
    discover(kFirstPage, c.unlocked);
    zone().CurentUnlock(c.current);
    unlockBox()->show(c.current);
    frame();
    const std::vector<Mub::ItemUnlockSmall*> slots =
        unlockBox()->boxCreatureInMap->getActiveItems();
    // Must stop the test on a mismatch, since the loop indexes both the slots and the letters.
    ASSERT_EQ(slots.size(), c.bars.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const char expected = c.bars[i];
        const std::string bar = expected == 'C'   ? "UI/StatusCurrent"
                                : expected == 'P' ? "UI/StatusPrevious"
                                                  : "UI/StatusLocked";
        EXPECT_EQ(slots[i]->statusbar->spriteName(), bar) << kFirstPage[i];
        const engine::Color tint = slots[i]->icon->color();
        // A silhouette is the icon tinted black, so the red channel alone tells it from a fully
        // coloured icon.
        EXPECT_EQ(tint.r, expected == 'L' ? 0.0f : 1.0f) << kFirstPage[i];
        EXPECT_EQ(slots[i]->_info.kind->itemID, kFirstPage[i]);
    }
}

// In HalfWay, Mub1 and Mub2 are discovered but not current, giving PP. Mub3 is the current one,
// giving C, and the other three are locked, giving LLL.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnlockStripTest,
    ::testing::Values(StripCase{"OnlyTheNewKind", {"Mub1"}, "Mub1", "CLLLLL"},
                      StripCase{"HalfWay", {"Mub1", "Mub2", "Mub3"}, "Mub3", "PPCLLL"},
                      StripCase{"TopOfThePage", kFirstPage, "Mub6", "PPPPPC"}),
    mubtest::CaseName());

TEST_F(UnlockBoxTest, KindWithoutARecordStillShowsAsALockedSilhouette) {
    discover(kFirstPage, {"Mub1", "Mub2"});
    zone().CurentUnlock("Mub2");
    // Has to come after discover, which looks up the record of each kind on the page and writes to
    // it.
    std::erase_if(database().creatureInfos, [](const auto& info) { return info->id == "Mub4"; });
    unlockBox()->show("Mub2");
    frame();
    const std::vector<Mub::ItemUnlockSmall*> slots =
        unlockBox()->boxCreatureInMap->getActiveItems();
    ASSERT_EQ(slots.size(), 6u);
    // Slot 3 is the fourth kind, Mub4. The saved record is null while the catalogue entry is still
    // there, so code that reads a slot must not count on mainInfo.
    EXPECT_EQ(slots[3]->_info.mainInfo, nullptr);
    EXPECT_EQ(slots[3]->_info.kind->itemID, "Mub4");
    EXPECT_EQ(slots[3]->statusbar->spriteName(), "UI/StatusLocked");
    EXPECT_EQ(slots[3]->icon->color().r, 0.0f);
}

}  // namespace
}  // namespace mubtest
