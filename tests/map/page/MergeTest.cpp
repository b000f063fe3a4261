// The player's hand on a page: hatching eggs, dragging and releasing creatures, and the merge
// pass with its distance, pairing, full-page and next-page rules.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/KpEventListener.hpp"
#include "core/KpEventManager.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "engine/input/InputSystem.hpp"
#include "map/page/MapPageFixture.hpp"
#include "progression/BoxNewEra.hpp"
#include "progression/BoxSelectEra.hpp"
#include "progression/HUDManager.hpp"
#include "progression/ProgressionDialogs.hpp"
#include "ui/UIElement.hpp"

namespace {

using mubtest::MapPageFixture;

// Adds the hand movements that the merge cases share. A merge starts with the release of a
// creature and finishes after a slide, so a case taps first, then calls settle() and then looks at
// the saved records.
class MergeTest : public MapPageFixture {
  protected:
    // The base class goes first because it chooses the zone, and zoneInfo() looks its record up by
    // that name.
    void SetUp() override {
        MapPageFixture::SetUp();
        // Creatures below the frontier of an ordinary zone; each case moves it as it needs.
        zoneInfo().CurentUnlock("Mub6");
    }
    // Runs past the slide and its completion.
    void settle() { run(Mub::MapLayer::kMergeSlide + 0.1); }
    // Stands two creatures of `kind` side by side, within merging reach; returns the first.
    Mub::Creature* putTwins(const std::string& kind) {
        // The twins stand 100 apart, well under the limit of 400, so distance is not what stops a
        // merge in the cases that use them.
        Mub::Creature* first = put(kind, {0, 0});
        put(kind, {100, 0});
        return first;
    }
    // Stands twins of `kind` as putTwins() does, taps the first and lets the merge play out;
    // returns the tapped one.
    Mub::Creature* mergeTwins(const std::string& kind) {
        // After a completed merge both twins are off the page, so callers use the returned
        // creature again only where the merge is held back, as in the two era cases that tap it a
        // second time.
        Mub::Creature* first = putTwins(kind);
        tap(*first);
        settle();
        return first;
    }
    // Returns the id of the shown page's top kind.
    std::string topKind() {
        // The kinds of a page are listed from lowest to highest, so the last one is its top kind.
        // A page without kinds gives an empty string, which callers can test for.
        const auto address = database().getAllInfoCreatureInAddress(zone, layer->info()->id);
        return address.empty() ? std::string() : address.back()->id;
    }
    // Searches the saved records and not the objects on screen, so it also works for a page that
    // is not shown. The map keeps ownership of the record; nullptr means there is none of that
    // kind.
    Mub::CreatureInstanceSaved* firstOf(const std::string& kind, Mub::MapInstanceSaved* map) {
        for (const auto& c : map->creatures) {
            if (c->id == kind) return c.get();
        }
        return nullptr;
    }
};

// Records every era opened.
class EraListener : public KepaEngine::Tools::KpEventListener<Mub::UnlockNewEra> {
  public:
    // Registered for exactly as long as the object lives. The destructor has to remove it again,
    // or the manager would go on calling a listener that has left its test's scope.
    EraListener() { KepaEngine::Tools::KpEventManager::AddListener<Mub::UnlockNewEra>(this); }
    ~EraListener() override {
        KepaEngine::Tools::KpEventManager::RemoveListener<Mub::UnlockNewEra>(this);
    }
    void OnKpEvent(Mub::UnlockNewEra e) override { opened.push_back(e); }
    std::vector<Mub::UnlockNewEra> opened;
};

TEST_F(MergeTest, TwinsMergeOnlyWhenCloserThanFourHundred) {
    struct Case {
        float distance;
        bool merges;
    };
    for (const Case c :
         {Case{100.0f, true}, Case{399.0f, true}, Case{400.0f, false}, Case{650.0f, false}}) {
        // Placed evenly around x = 0, so the gap between the two is exactly the distance of the
        // case: 399 gives -199.5 and 199.5.
        Mub::Creature* a = put("Mub1", {-c.distance / 2, 0});
        Mub::Creature* b = put("Mub1", {c.distance / 2, 0});
        ASSERT_NE(b, nullptr);
        tap(*a);
        settle();
        // The limit itself is excluded: 399 merges and 400 does not.
        EXPECT_EQ(count("Mub1"), c.merges ? 0 : 2) << c.distance;
        EXPECT_EQ(count("Mub2"), c.merges ? 1 : 0) << c.distance;
        EXPECT_EQ(layer->Effecting(), 0);
        // Works on a copy, since DestroyCreature() changes the list being walked. Creatures left
        // by a case that did not merge would otherwise be counted in the next one.
        for (const auto& left : std::vector(layer->CreatureAlive()))
            layer->DestroyCreature(left->info());
    }
}

TEST_F(MergeTest, ThreeTwinsPairTheFirstTwoInPageOrder) {
    Mub::Creature* a = put("Mub1", {0, 0});
    Mub::Creature* b = put("Mub1", {150, 0});
    Mub::Creature* c = put("Mub1", {300, 0});
    // The ID is copied now because it is compared after the merge, when it must belong to the one
    // creature that is left.
    const std::string third = c->info()->instanceID;
    // The third is tapped, yet the first two merge: the release starts a pass over the page, and
    // the pass pairs by page order and not by who was touched.
    tap(*c);
    settle();

    ASSERT_EQ(count("Mub1"), 1);
    EXPECT_EQ(firstOf("Mub1", layer->info())->instanceID, third);
    Mub::CreatureInstanceSaved* merged = firstOf("Mub2", layer->info());
    ASSERT_NE(merged, nullptr);
    // The merged record exists already, but its object may still be waiting for the model.
    run(0.1);
    Mub::Creature* shown = objectOf(merged);
    ASSERT_NE(shown, nullptr);
    // The new creature stands where the two met, halfway between them, in the era's burst.
    EXPECT_EQ(shown->gameObject().localPosition(), engine::Vec3(75, 0, 0));
    // Exactly one effect may be active, and it must be at the meeting point (0 + 150) / 2 = 75.
    // The inactive ones are spare objects of the pool and are skipped.
    int bursts = 0;
    for (engine::SceneObject* pool : layer->attachMent->children()) {
        if (pool->name() != "[Pool]MergeEffect/Mub1") continue;
        for (engine::SceneObject* effect : pool->children()) {
            if (!effect->activeSelf()) continue;
            ++bursts;
            EXPECT_EQ(effect->localPosition(), engine::Vec3(75, 0, 0));
        }
    }
    EXPECT_EQ(bursts, 1);
    (void)a;
    (void)b;
}

TEST_F(MergeTest, DraggingOntoATwinWithTheFingerMergesThem) {
    Mub::Creature* a = put("Mub2", {-300, -100});
    put("Mub2", {300, -100});
    run(1.2);  // past the births' safety net, every collider on
    engine::InputSystem& input = engine::InputSystem::of(engine());
    input.press(-300, -100);
    frame();
    // Moves in ten steps of 50 with a frame after each, so the drag is handled as a real one
    // spread over time.
    for (float x = -250; x <= 200; x += 50) {
        input.move(x, -100);
        frame();
    }
    input.release(200, -100);
    frame();
    // The finger travels 500 to the right, which drops the creature near 200. By now it may be
    // sliding towards the midpoint between 200 and 300, and the tolerance of 60 covers both
    // places.
    EXPECT_NEAR(a->gameObject().localPosition().x, 250.0f, 60.0f);
    settle();
    EXPECT_EQ(count("Mub2"), 0);
    EXPECT_EQ(count("Mub3"), 1);
}

TEST_F(MergeTest, ReleaseDuringTheSlidePaysNothingAndMergesNothing) {
    Mub::Creature* a = put("Mub1", {0, 0});
    put("Mub1", {100, 0});
    // This second pair starts 600 apart, too far to merge, so the tap on the first creature sets
    // one merge going and not two.
    Mub::Creature* c = put("Mub2", {-300, 400});
    put("Mub2", {300, 400});
    tap(*a);
    ASSERT_EQ(layer->Effecting(), 1);

    // Now 20 from its twin: distance no longer prevents the merge, which leaves the slide in
    // progress as the reason that nothing happens.
    c->gameObject().setLocalPosition({280, 400, 0});
    // Read after the first tap, whose own payment would otherwise be taken for one from the
    // second.
    const std::string before = owned("Coin");
    tap(*c);
    EXPECT_EQ(owned("Coin"), before);
    settle();
    EXPECT_EQ(count("Mub1"), 0);
    EXPECT_EQ(count("Mub2"), 3);  // the two that were released on, and the merged one
    EXPECT_EQ(count("Mub3"), 0);

    // Once the slide is over the page takes releases again.
    tap(*c);
    // The same tap on the same creature now pays. Of the three of its kind, two merge and one
    // stays behind.
    EXPECT_NE(owned("Coin"), before);
    settle();
    EXPECT_EQ(count("Mub3"), 1);
}

TEST_F(MergeTest, TwinTakenAwayMidSlideGivesTheMergeUpAndFreesThePage) {
    Mub::Creature* a = put("Mub1", {0, 0});
    Mub::Creature* b = put("Mub1", {50, 0});
    tap(*a);
    // Takes away the object on screen and leaves the saved record, so the merge loses its partner
    // while both creatures are still in the save.
    b->gameObject().destroy();
    settle();
    // The counter must come back to 0 although the slide could not finish. Left at 1, it would
    // make the page ignore every later release.
    EXPECT_EQ(layer->Effecting(), 0);
    EXPECT_EQ(count("Mub2"), 0);
    EXPECT_EQ(count("Mub1"), 2);  // nothing saved was lost

    // A page hidden mid-slide comes back free as well.
    Mub::Creature* c = put("Mub3", {0, -300});
    put("Mub3", {60, -300});
    tap(*c);
    // Hiding interrupts the slide by another way: both objects still exist, but their page is no
    // longer active.
    layer->hide();
    settle();
    EXPECT_EQ(layer->Effecting(), 0);
    EXPECT_EQ(count("Mub3"), 2);
}

TEST_F(MergeTest, FinalKindsNeverMerge) {
    const Mub::CreatureItem* last = finalKind();
    ASSERT_NE(last, nullptr);
    Mub::Creature* a = put(last->itemID, {0, 0});
    // Just 10 apart, so the missing next kind is the sole thing in the way of a merge.
    put(last->itemID, {10, 0});
    tap(*a);
    settle();
    EXPECT_EQ(count(last->itemID), 2);
    EXPECT_EQ(layer->Effecting(), 0);
}

TEST_F(MergeTest, TopKindBelowTheFrontierWaitsWhileTheNextPageIsFull) {
    struct Case {
        int onNextPage;
        bool merges;
    };
    const std::string top = topKind();
    ASSERT_FALSE(top.empty());
    Mub::MapInstanceSaved* next = mapRecord("Map1_2");
    zoneInfo().addLeader("Map1_2", "Mub7");
    // The frontier lies above this page's top kind, so the merge is an ordinary one onto the next
    // page and opens no new era.
    zoneInfo().CurentUnlock("Mub9");
    // A page holds 16. With 15 there is one place left and the merged creature takes it; with 16
    // the twins stay where they are.
    for (const Case c : {Case{15, true}, Case{16, false}}) {
        next->creatures.clear();
        for (int i = 0; i < c.onNextPage; ++i)
            place("Mub8");
        mergeTwins(top);
        EXPECT_EQ(count(top), c.merges ? 0 : 2) << c.onNextPage;
        // The total is 16 either way, as 15 + 1 or as an untouched 16, so the next line tells the
        // two cases apart by kind.
        EXPECT_EQ(next->creatures.size(), 16u) << c.onNextPage;
        EXPECT_EQ(count("Mub7", next), c.merges ? 1 : 0) << c.onNextPage;
        for (const auto& left : std::vector(layer->CreatureAlive()))
            layer->DestroyCreature(left->info());
    }
}

TEST_F(MergeTest, FinalKindSentToAnOccupiedNextPageStacksALevel) {
    struct Case {
        bool occupied;
    };
    const Mub::CreatureItem* last = finalKind();
    ASSERT_NE(last, nullptr);
    const std::string top = topKind();
    Mub::MapInstanceSaved* next = mapRecord("Map1_2");
    // The next page's era ends in one kind, so what reaches it only counts up.
    zoneInfo().addLeader("Map1_2", last->itemID);
    zoneInfo().CurentUnlock("Mub9");
    for (const Case c : {Case{false}, Case{true}}) {
        next->creatures.clear();
        // The creature standing there is of a different kind, and it still takes the level: 1
        // becomes 2 and no record is added.
        Mub::CreatureInstanceSaved* standing = c.occupied ? place("Mub8") : nullptr;
        // This reads the next ID without using it up. It is read after the standing creature is
        // placed, so that creature's ID is not part of the count below.
        const int idBefore = game().GenerateID();
        mergeTwins(top);
        EXPECT_EQ(count(top), 0);
        if (c.occupied) {
            EXPECT_EQ(next->creatures.size(), 1u);
            EXPECT_EQ(standing->level, 2);
            EXPECT_EQ(count(last->itemID, next), 0);
        } else {
            ASSERT_EQ(next->creatures.size(), 1u);
            EXPECT_EQ(next->creatures.front()->id, last->itemID);
            EXPECT_EQ(next->creatures.front()->level, 1);
        }
        // Two twins put by hand took two IDs; a new creature takes one more.
        EXPECT_EQ(game().GenerateID(), idBefore + 2 + (c.occupied ? 0 : 1));
    }
}

TEST_F(MergeTest, FrontierMergeOfATopKindOpensTheNextEra) {
    const std::string top = topKind();
    const Mub::CreatureItem* kind = catalogue().getCreature(top);
    ASSERT_NE(kind, nullptr);
    // With one child there is nothing to choose, so the era can open directly.
    ASSERT_EQ(kind->creatureChilds.size(), 1u);
    const std::string child = kind->creatureChilds.front()->itemID;
    // The frontier is put exactly on the top kind; merging it is then what opens the next era.
    zoneInfo().CurentUnlock(top);
    // Listening has to begin before the merge, since the event is sent while the merge plays out.
    EraListener eras;
    mergeTwins(top);

    ASSERT_EQ(eras.opened.size(), 1u);
    EXPECT_EQ(eras.opened[0].nameLeader, child);
    EXPECT_EQ(eras.opened[0].mapID, "Map1_2");
    // The new era is also stored as the leader of the next map, in addition to being announced.
    ASSERT_NE(zoneInfo().leaderOf("Map1_2"), nullptr);
    EXPECT_EQ(*zoneInfo().leaderOf("Map1_2"), child);
    EXPECT_EQ(count(top), 0);
    EXPECT_EQ(count(child, mapRecord("Map1_2")), 1);
}

TEST_F(MergeTest, EvolutionBonusIsOfferedFifthAndSixthFromTheEnd) {
    std::vector<const Mub::CreatureItem*> chain;
    for (int i = 1; i <= 10; ++i)
        chain.push_back(catalogue().getCreature("Mub" + std::to_string(i)));
    struct Case {
        int index;
        bool offered;
    };
    // The chain has ten kinds, so index 4 is the sixth from the end and index 5 the fifth. Indexes
    // 3 and 6 lie just outside on either side, and 9 is the last kind.
    for (const Case c :
         {Case{3, false}, Case{4, true}, Case{5, true}, Case{6, false}, Case{9, false}}) {
        const auto start =
            Mub::MapLayer::evolutionBonusStart(chain, chain[static_cast<std::size_t>(c.index)]);
        EXPECT_EQ(start.has_value(), c.offered) << c.index;
        if (start) {
            EXPECT_EQ(*start, static_cast<std::size_t>(c.index));
        }
    }
    // A kind that is not in the chain and a null kind both give no start, so callers need not
    // check for them first.
    EXPECT_FALSE(Mub::MapLayer::evolutionBonusStart(chain, catalogue().getCreature("Mub40")));
    EXPECT_FALSE(Mub::MapLayer::evolutionBonusStart(chain, nullptr));
}

TEST_F(MergeTest, TappedEggHatchesWhereItLay) {
    const Mub::MainScene& hatchedFor = screen();
    ASSERT_TRUE(database().addItem("EggZone1", zone));
    run(1.0);  // the egg's drop
    Mub::Creature* egg = nullptr;
    for (const auto& c : layer->CreatureAlive()) {
        // Eggs are told from creatures by the type of their record.
        if (dynamic_cast<Mub::PackageCreatureInstanceSaved*>(c->info()) != nullptr) egg = c.get();
    }
    ASSERT_NE(egg, nullptr);
    auto* package = static_cast<Mub::PackageCreatureInstanceSaved*>(egg->info());
    // The content and the place are copied before the tap, because hatching takes the egg's record
    // off the page.
    const std::string inside = package->creature;
    const engine::Vec3 at = egg->gameObject().localPosition();
    const int idBefore = game().GenerateID();

    engine::InputSystem& input = engine::InputSystem::of(engine());
    input.press(at.x, at.y);
    frame();
    input.release(at.x, at.y);
    frame();

    EXPECT_EQ(count("EggZone1"), 0);
    Mub::CreatureInstanceSaved* hatched = firstOf(inside, layer->info());
    ASSERT_NE(hatched, nullptr);
    // The hatched creature gets the next free ID, and the line below checks that just one was
    // used.
    EXPECT_EQ(hatched->instanceID, std::to_string(idBefore));
    EXPECT_EQ(game().GenerateID(), idBefore + 1);
    run(0.1);
    Mub::Creature* shown = objectOf(hatched);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->gameObject().localPosition(), at);
    // The page leaves the position of the hatched kind with the screen, which is why a screen was
    // created at the start.
    EXPECT_EQ(hatchedFor.eggIndexLevel, layer->IndexOf(inside));
}

TEST_F(MergeTest, EggReleasedTwiceInOneFrameHatchesOnce) {
    auto made = std::make_unique<Mub::PackageCreatureInstanceSaved>("950", "EggZone1", "Mub2");
    Mub::CreatureInstanceSaved* record = layer->info()->append(std::move(made));
    Mub::Creature* egg = show(record);
    ASSERT_NE(egg, nullptr);
    const int idBefore = game().GenerateID();
    const Mub::CreatureItem* kind = egg->item();
    // The last argument false means released. No frame runs between the two calls, so the first
    // one must already have settled that the egg is gone; the second may neither add a creature
    // nor use an ID.
    layer->onPressCreature(record, kind, egg, false);
    layer->onPressCreature(record, kind, egg, false);
    EXPECT_EQ(count("Mub2"), 1);
    EXPECT_EQ(count("EggZone1"), 0);
    EXPECT_EQ(game().GenerateID(), idBefore + 1);
}

}  // namespace

namespace {

class FullPageNoticeTest : public MergeTest {};

TEST_F(FullPageNoticeTest, OpensOnlyWhenTheReleasedCreatureIsOneOfTheTwins) {
    // The notice belongs to the HUD, which the fixture does not build.
    Mub::HUDManager* hud = Mub::buildHud(*ui);
    ASSERT_NE(hud, nullptr);
    frame();
    const std::string top = topKind();
    zoneInfo().addLeader("Map1_2", "Mub7");
    zoneInfo().CurentUnlock("Mub9");
    // Sixteen records fill the next page, so twins of the top kind cannot merge onto it.
    for (int i = 0; i < 16; ++i)
        place("Mub8");
    struct Case {
        bool releaseTwin;
        bool opens;
    };
    // The case that must not open the notice comes first: nothing here closes the box, so after
    // the other order it would still be open.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        Mub::Creature* a = putTwins(top);
        Mub::Creature* other = put("Mub2", {-300, -300});
        tap(c.releaseTwin ? *a : *other);
        settle();
        EXPECT_EQ(hud->isBoxFullSlotOpen(), c.opens) << c.releaseTwin;
        // The twins stay in both cases; what differs is whether the player is told why.
        EXPECT_EQ(count(top), 2);
        for (const auto& left : std::vector(layer->CreatureAlive()))
            layer->DestroyCreature(left->info());
    }
}

}  // namespace

namespace {

TEST_F(MergeTest, TwinsWaitingForTheNextEraAreNotPairedAgain) {
    engine::SceneObject* boxObject = ui->createChild("BoxNewEra");
    auto* box = boxObject->addComponent<Mub::BoxNewEra>();
    engine::SceneObject* dialog = boxObject->createChild("container");
    dialog->addComponent<engine::Panel>()->setDepth(52);
    auto* element = dialog->addComponent<KepaEngine::Tools::UIElement>();
    // With a box in the scene the merge waits for it to be closed. The earlier frontier case has
    // no box, and its merge goes through at once.
    box->container = element;
    frame();
    const std::string top = topKind();
    const std::string child = catalogue().getCreature(top)->creatureChilds.front()->itemID;
    zoneInfo().CurentUnlock(top);
    EraListener eras;
    Mub::Creature* a = mergeTwins(top);

    // Merged in place until the new era's box is closed.
    EXPECT_EQ(count(top), 2);
    // The era has been announced, but its first creature must not arrive while the box is still
    // covering the page.
    EXPECT_EQ(count(child, mapRecord("Map1_2")), 0);
    EXPECT_EQ(eras.opened.size(), 1u);

    // The waiting twins are still on the page and close enough to pair. A second pass must skip
    // them, or the era would be opened twice.
    tap(*a);
    settle();
    EXPECT_EQ(eras.opened.size(), 1u);
    EXPECT_EQ(count(top), 2);
    // Waiting for the box does not count as an effect, so other releases on the page are still
    // accepted.
    EXPECT_EQ(layer->Effecting(), 0);

    element->close();
    run(1.0);
    EXPECT_EQ(count(top), 0);
    EXPECT_EQ(count(child, mapRecord("Map1_2")), 1);
    // The box's closing hook carries the delayed merge. It has to be cleared afterwards, or
    // closing the box for a later era would run this merge again.
    EXPECT_FALSE(element->conCustomStartClose);
}

}  // namespace

namespace {

TEST_F(MergeTest, TopKindWithSeveralChildrenWaitsForTheEraChoice) {
    Mub::registerProgressionTemplates(engine());
    Mub::buildProgressionDialogs(*ui);
    frame();
    // The second map needs a leader before it is shown, because its kinds, and so its top kind,
    // follow from it.
    zoneInfo().addLeader("Map1_2", "Mub7");
    showMap("Map1_2");
    const std::string top = topKind();
    const Mub::CreatureItem* kind = catalogue().getCreature(top);
    ASSERT_NE(kind, nullptr);
    // The choice arises only with two or more children. If the catalogue changed, this stops the
    // test here with the kind's name.
    ASSERT_GT(kind->creatureChilds.size(), 1u) << top;
    zoneInfo().CurentUnlock(top);
    EraListener eras;
    Mub::Creature* a = mergeTwins(top);

    Mub::BoxSelectEra* choice = Mub::BoxSelectEra::InstanceRaw();
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(choice->container);
    EXPECT_TRUE(choice->container->gameObject().activeInHierarchy());
    EXPECT_EQ(count(top), 2);
    // Unlike the case with one child, no era is announced yet, because its leader is not known
    // until the player has chosen.
    EXPECT_TRUE(eras.opened.empty());
    tap(*a);
    settle();
    EXPECT_EQ(count(top), 2);

    choice->selectTab(1);
    // Read from the dialog and kept before ok(), so the checks compare with what was really
    // selected and do not assume an order of the tabs.
    const Mub::CreatureItem* chosen = choice->selectCreature;
    ASSERT_NE(chosen, nullptr);
    choice->ok();
    run(1.0);
    EXPECT_EQ(count(top), 0);
    ASSERT_EQ(eras.opened.size(), 1u);
    EXPECT_EQ(eras.opened[0].nameLeader, chosen->itemID);
    EXPECT_EQ(eras.opened[0].mapID, "Map1_3");
    ASSERT_NE(zoneInfo().leaderOf("Map1_3"), nullptr);
    EXPECT_EQ(*zoneInfo().leaderOf("Map1_3"), chosen->itemID);
    // The merged creature is of the chosen kind and stands on the map after the shown one, Map1_3.
    EXPECT_EQ(count(chosen->itemID, mapRecord("Map1_3")), 1);
}

}  // namespace
