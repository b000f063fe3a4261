// The map page on its own: what a shown map puts on screen, the coin rewards and their labels,
// the guide's places, the wandering and the level label.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "data/catalogue/ZoneObject.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "economy/BigAmount.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/scene/Random.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Collider.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/OutlineCollider.hpp"
#include "engine/ui/Sprite.hpp"
#include "map/CoinJump.hpp"
#include "map/page/MapPageFixture.hpp"
#include "scenes/GameStartup.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace {

using mubtest::MapPageFixture;

class MapLayerTest : public MapPageFixture {};

// Returns the coin multiplier of the page's next payment, drawn from `replay` seeded as the
// engine's random source was: one roll over 8 pays triple, else a second roll over 7 double.
int luckyMultiplier(engine::Random& replay) {
    // The second roll is drawn only when the first one fails, so a payment uses one or two draws.
    // The replay must do the same, or every later payment is compared with the wrong multiplier.
    if (replay.range(0, 10) > 8) return 3;
    if (replay.range(0, 10) > 7) return 2;
    return 1;
}

TEST_F(MapLayerTest, ShowsTheSavedCreaturesAndEggsOfTheMap) {
    // The screen has to exist before the map is shown, because the page reports the shown map to
    // it and currentMap is checked below.
    Mub::MainScene& shownBy = screen();
    Mub::CreatureInstanceSaved* a = place("Mub1");
    Mub::CreatureInstanceSaved* b = place("Mub3", 2);
    auto egg = std::make_unique<Mub::PackageCreatureInstanceSaved>("900", "EggZone1", "Mub1");
    Mub::CreatureInstanceSaved* e = mapRecord("Map1_1")->append(std::move(egg));
    showMap("Map1_1");

    ASSERT_EQ(layer->CreatureAlive().size(), 3u);
    for (const Mub::CreatureInstanceSaved* r : {a, b, e}) {
        // Objects are matched by the address of their saved record, so two creatures of one kind
        // are still told apart.
        Mub::Creature* shown = objectOf(r);
        ASSERT_NE(shown, nullptr) << r->id;
        EXPECT_TRUE(shown->gameObject().activeInHierarchy());
    }
    // Only creatures wander and merge; the egg does not.
    EXPECT_EQ(layer->CreatureAnimAble().size(), 2u);
    EXPECT_EQ(shownBy.currentMap, "Map1_1");

    // Showing another map switches the objects off; showing this one again reuses them.
    showMap("Map1_2");
    EXPECT_TRUE(layer->CreatureAlive().empty());
    // Leaving the map keeps the object in its kind's pool, switched off. The child count of 1
    // after coming back shows that it was taken from there and no second one was made.
    EXPECT_FALSE(layer->gameObject().find("attachMent/[Pool]Mub1")->child(0)->activeSelf());
    showMap("Map1_1");
    EXPECT_EQ(layer->gameObject().find("attachMent/[Pool]Mub1")->childCount(), 1u);
    EXPECT_EQ(layer->CreatureAlive().size(), 3u);
}

TEST_F(MapLayerTest, PageHoldsItsStartObjects) {
    engine::SceneObject& page = layer->gameObject();
    ASSERT_NE(page.find("bg"), nullptr);
    EXPECT_EQ(layer->bg->width(), 1080.0f);
    EXPECT_EQ(layer->bg->height(), 1920.0f);
    ASSERT_NE(page.find("attachMent/[Pool]CoinJump"), nullptr);
    EXPECT_EQ(layer->PoolCoinJump().size(), 20u);
    auto* coinPanel = page.find("attachMent/[Pool]CoinJump")->getComponent<engine::Panel>();
    ASSERT_NE(coinPanel, nullptr);
    // One above the depth 10 that the fixture gives the page, so coin labels are drawn over the
    // creatures.
    EXPECT_EQ(coinPanel->depth(), 11);
    // The first era's merge effect is ready before the first merge.
    engine::SceneObject* effects = nullptr;
    // The pool's name holds a slash, which find() reads as a step down the tree, so the children
    // are compared by name instead.
    for (engine::SceneObject* pool : page.find("attachMent")->children()) {
        if (pool->name() == "[Pool]MergeEffect/Mub1") effects = pool;
    }
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->childCount(), 10u);
    // The walking area leaves the HUD band and the map tabs free.
    const engine::Rect walk = layer->mainZone->worldRect();
    // The page is 1920 high around a centre of 0, so its edges are at 960 and -960. The area must
    // therefore end at 610 or lower and begin at -510 or higher.
    EXPECT_LE(walk.y + walk.height, 960.0f - 350.0f);
    EXPECT_GE(walk.y, -960.0f + 450.0f);
}

TEST_F(MapLayerTest, MissingProgressRecordDropsTheSavedCreature) {
    Mub::CreatureInstanceSaved* kept = place("Mub1");
    Mub::CreatureInstanceSaved* lost = place("Mub2");
    const std::string lostId = lost->instanceID;
    auto& infos = database().creatureInfos;
    // This removes the progress record of the kind and leaves the saved creature itself in the
    // map, so the two disagree when the map is shown.
    std::erase_if(infos, [](const auto& info) { return info->id == "Mub2"; });

    showMap("Map1_1");

    // Showing the map removes the orphaned creature from the saved data too, not just from the
    // screen. That changes the save, which is why the game must be marked dirty below.
    EXPECT_EQ(count("Mub2"), 0);
    EXPECT_EQ(count("Mub1"), 1);
    EXPECT_NE(objectOf(kept), nullptr);
    EXPECT_EQ(layer->CreatureAlive().size(), 1u);
    EXPECT_TRUE(Mub::GameManager::isDirty());
}

TEST_F(MapLayerTest, GuideStepsPlaceNewCreaturesWhereTheHandPoints) {
    struct Case {
        int step;
        engine::Vec3 at;
    };
    // Steps 1 and 3 each have a fixed place, so the exact position can be compared; a random one
    // would fail here.
    for (const Case c : {Case{1, {-200, -200, 0}}, Case{3, {200, 200, 0}}}) {
        game().GuideIndex(c.step);
        Mub::Creature* made = show(place("Mub1"));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->gameObject().localPosition(), c.at) << "step " << c.step;
    }
    // Past the guide, a random place of the walking area.
    game().GuideIndex(6);
    const engine::Rect walk = layer->mainZone->localRect();
    // The local rectangle is measured from the zone's own pivot, while creatures are positioned in
    // page units. Adding the zone's position brings both into the same coordinates before the
    // limits are compared.
    const engine::Vec3 origin = layer->mainZone->gameObject().localPosition();
    for (int i = 0; i < 20; ++i) {
        Mub::Creature* made = show(place("Mub1"));
        ASSERT_NE(made, nullptr);
        const engine::Vec3 p = made->gameObject().localPosition();
        EXPECT_GE(p.x, origin.x + walk.x);
        EXPECT_LE(p.x, origin.x + walk.x + walk.width);
        EXPECT_GE(p.y, origin.y + walk.y);
        EXPECT_LE(p.y, origin.y + walk.y + walk.height);
    }
}

TEST_F(MapLayerTest, CoinRewardPaysGoldTimesFactorTimesLuckyMultiplier) {
    Mub::Creature* mub = put("Mub3", {0, 0});
    ASSERT_NE(mub, nullptr);
    const Mub::BigAmount gold(mub->item()->getGoldAFK(zone));
    // The draws the page makes, replayed on a random source of the same seed.
    constexpr std::uint64_t kLuck = 777;
    // Seeded after the creature stands on the page, so draws made while placing it cannot shift
    // the sequence. No frame runs inside the loop either, which leaves the payments as the sole
    // users of the source.
    engine().random().seed(kLuck);
    engine::Random replay(kLuck);
    int seen[4] = {0, 0, 0, 0};
    for (int i = 0; i < 200; ++i) {
        const int multiplier = luckyMultiplier(replay);
        ++seen[multiplier];
        const Mub::BigAmount before = record("Coin").QuantityBig();
        layer->addMoney(*mub, 2);
        // Paid is the balance after minus the balance before, worked out in BigAmount so that no
        // precision is lost to a float.
        Mub::BigAmount paid = record("Coin").QuantityBig();
        paid -= before;
        Mub::BigAmount expected = gold;
        // For example, factor 2 with a triple roll must pay 6 times the gold of the kind.
        expected *= Mub::BigAmount(2 * multiplier);
        ASSERT_EQ(paid, expected) << "payment " << i;
    }
    // All three outcomes come up, the plain one most.
    EXPECT_GT(seen[1], seen[2]);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
}

TEST_F(MapLayerTest, KindWithoutGoldPaysZeroButStillShowsLabelAndEffect) {
    auto egg = std::make_unique<Mub::PackageCreatureInstanceSaved>("901", "EggZone1", "Mub1");
    Mub::CreatureInstanceSaved* e = layer->info()->append(std::move(egg));
    Mub::Creature* shown = show(e);
    ASSERT_NE(shown, nullptr);
    const std::string before = owned("Coin");

    layer->addMoney(*shown, 5);

    // The balance is compared as text and must not change at all, although the factor is 5: zero
    // gold times any factor is zero.
    EXPECT_EQ(owned("Coin"), before);
    EXPECT_TRUE(shown->effecting);
    const auto& labels = layer->PoolCoinJump();
    // The pool hands out its labels switched on and keeps the others switched off, so the active
    // one is the label just started. Entries are checked for null before they are read.
    const auto rising = std::find_if(labels.begin(), labels.end(),
                                     [](const auto& l) { return l && l->activeSelf(); });
    ASSERT_NE(rising, labels.end());
    EXPECT_EQ((*rising)->getComponent<Mub::CoinJump>()->label->text(), "0");
}

TEST_F(MapLayerTest, CoinLabelRisesFadesAndGoesBackToThePool) {
    Mub::Creature* mub = put("Mub1", {100, -50});
    layer->addMoney(*mub, 1);
    const auto& labels = layer->PoolCoinJump();
    engine::SceneObject* label = nullptr;
    for (const auto& l : labels) {
        if (l && l->activeSelf()) label = l.get();
    }
    ASSERT_NE(label, nullptr);
    const float startY = label->localPosition().y;
    EXPECT_EQ(label->localPosition().x, 100.0f);
    // The label starts a quarter of the picture's height above the creature, in whole units: a
    // height of 150 gives 150 / 4 = 37, so the start would be -50 + 37 = -13. The casts repeat
    // that integer division, since a float division would give 37.5.
    EXPECT_EQ(startY, -50.0f + static_cast<float>(static_cast<int>(mub->skin->height()) / 4));
    // Still under way at this point: the label is well above its start and partly faded, but has
    // not yet been given back.
    run(1.2);
    EXPECT_GT(label->localPosition().y, startY + 100.0f);
    EXPECT_LT(label->getComponent<engine::Label>()->alpha(), 1.0f);
    run(0.5);
    EXPECT_FALSE(label->activeSelf());
    // Going back to the pool does not reset the position, so the full rise can still be measured
    // on the inactive label.
    EXPECT_NEAR(label->localPosition().y, startY + Mub::CoinJump::kRise, 1.0f);
}

TEST_F(MapLayerTest, TwentyFirstRisingCoinAddsALabelToThePool) {
    Mub::Creature* mub = put("Mub1", {0, 0});
    // No frame runs between the payments, so not one label can come back and all twenty are in use
    // together.
    for (int i = 0; i < 20; ++i)
        layer->addMoney(*mub, 1);
    EXPECT_EQ(layer->PoolCoinJump().size(), 20u);
    layer->addMoney(*mub, 1);
    EXPECT_EQ(layer->PoolCoinJump().size(), 21u);
    // Once they have all come down, they are reused and the pool stays as it is.
    run(1.7);
    // Twenty-one at once is the largest number the pool has had to serve, so it can do so again
    // without growing.
    for (int i = 0; i < 21; ++i)
        layer->addMoney(*mub, 1);
    EXPECT_EQ(layer->PoolCoinJump().size(), 21u);
}

TEST_F(MapLayerTest, CreaturesEarnEveryFiveSecondsAndEggsNever) {
    Mub::Creature* mub = put("Mub2", {0, 0});
    auto egg = std::make_unique<Mub::PackageCreatureInstanceSaved>("902", "EggZone1", "Mub1");
    Mub::CreatureInstanceSaved* e = layer->info()->append(std::move(egg));
    Mub::Creature* eggObject = show(e);
    ASSERT_NE(eggObject, nullptr);
    const Mub::BigAmount before = record("Coin").QuantityBig();

    // At most 4 s of start delay, then one payment every 5 s.
    run(4.0 + 5.0 * 3 + 0.2);

    EXPECT_TRUE(mub->earnsCoins());
    EXPECT_FALSE(eggObject->earnsCoins());
    Mub::BigAmount earned = record("Coin").QuantityBig();
    earned -= before;
    const Mub::BigAmount gold(mub->item()->getGoldAFK(zone));
    // The lower bound is three plain payments. The upper one allows for a fourth payment inside
    // the time and for every one of them being tripled: 4 * 3 = 12 times the gold.
    Mub::BigAmount least = gold;
    least *= Mub::BigAmount(3);
    Mub::BigAmount most = gold;
    most *= Mub::BigAmount(4 * 3);
    EXPECT_GE(earned, least);
    EXPECT_LE(earned, most);
}

TEST_F(MapLayerTest, WanderingMovesOneToTwoCreaturesPerStep) {
    struct Case {
        int creatures;
        int least;
        int most;
    };
    for (const Case c : {Case{0, 0, 0}, Case{1, 1, 1}, Case{6, 1, 2}}) {
        showMap("Map1_2");
        for (int i = 0; i < c.creatures; ++i)
            put("Mub7", {static_cast<float>(i * 100 - 300), 0});
        // Called after the creatures are placed, so the first wandering step already has all of
        // them to choose from.
        layer->active();
        // The first step comes after 1 s, each chosen creature sets off 0 or 1 s later.
        run(2.2);
        const int walking = static_cast<int>(
            std::count_if(layer->CreatureAnimAble().begin(), layer->CreatureAnimAble().end(),
                          [](const auto& a) { return a && a->isWalking(); }));
        // With no creature the step must pass without choosing one, with a single creature it must
        // take that one, and with six it takes one or two.
        EXPECT_GE(walking, c.least) << c.creatures << " creatures";
        EXPECT_LE(walking, c.most) << c.creatures << " creatures";
        // A copy of the list, because DestroyCreature() changes the page's own list while this
        // loop would be walking it. The page must be empty before the next case adds its
        // creatures.
        const auto shown = layer->CreatureAnimAble();
        for (const auto& a : shown)
            layer->DestroyCreature(a->info());
    }
}

TEST_F(MapLayerTest, HeldCreatureIgnoresWanderingUntilReleased) {
    showMap("Map1_2");
    Mub::Creature* mub = put("Mub7", {0, 0});
    mub->OnPress(true);
    layer->active();
    run(2.2);
    EXPECT_FALSE(mub->isWalking());
    // Checked as well as isWalking(), since a walk that had started and been cut short would have
    // left the creature off its place.
    EXPECT_EQ(mub->gameObject().localPosition(), engine::Vec3(0, 0, 0));

    mub->OnPress(false);
    // The next step is 3 or 4 s after the first, and the walk may wait one more second.
    run(5.0);
    // Measured from active(), the second step falls at 4 or 5 s and the walk begins by 6 s at the
    // latest. This check comes at about 7.2 s, while that walk is still going on.
    EXPECT_TRUE(mub->isWalking());
}

TEST_F(MapLayerTest, LevelLabelShowsOnlyStackedLevels) {
    struct Case {
        int level;
        bool shown;
        const char* text;
    };
    for (const Case c : {Case{1, false, ""}, Case{2, true, "2"}, Case{3, true, "3"}}) {
        Mub::Creature* mub = put("Mub1", {0, 0}, c.level);
        ASSERT_NE(mub, nullptr);
        ASSERT_TRUE(mub->numberFinal);
        // Level 1 is the plain creature and has its label switched off; from level 2 the number is
        // shown.
        EXPECT_EQ(mub->numberFinal->gameObject().activeSelf(), c.shown) << c.level;
        if (c.shown) {
            EXPECT_EQ(mub->numberFinal->text(), c.text);
        }
    }
}

TEST_F(MapLayerTest, FirstVisitOfTheFirstMapMakesTheEggDueTwoSecondsLater) {
    // The fixture has stored this zone as already visited. With the setting deleted, the next
    // showing of the map counts as the first visit again.
    Mub::GameManager::deleteSetting("First" + zone);
    const std::string egg = "Egg" + zone;
    // Done before the search below, which needs a timer for this egg in the list.
    database().checkTimeItem(egg);
    Mub::TimeCounterInfo* timer = nullptr;
    for (const auto& t : database().timeRestore) {
        if (t->id.find(egg) != std::string::npos) timer = t.get();
    }
    ASSERT_NE(timer, nullptr) << "no egg timer";
    // Kept to compare with later: for a wait of 60 s the start must move back by 58 s, which
    // leaves 2 s to go.
    const double start = timer->firstTimeAdd;

    showMap("Map1_1");
    // Counting runs from firstTimeAdd: the egg's whole wait but two seconds is already spent.
    EXPECT_DOUBLE_EQ(timer->firstTimeAdd, start - (timer->destinyIfHave - 2.0));
    // The default passed here is true, so a false result can only come from a stored value: the
    // visit has been remembered.
    EXPECT_FALSE(Mub::GameManager::loadSetting<bool>("First" + zone, true));

    const double after = timer->firstTimeAdd;
    // Leaving and returning is an ordinary visit. Moving the start again would make an egg due
    // each time the player changes maps.
    showMap("Map1_2");
    showMap("Map1_1");
    EXPECT_DOUBLE_EQ(timer->firstTimeAdd, after);
}

}  // namespace

namespace {

TEST_F(MapLayerTest, ObjectsTakenAwayMidAnimationComeBackAtRest) {
    // An egg taken off the page in the middle of its drop, and its object reused at once.
    auto made = std::make_unique<Mub::PackageCreatureInstanceSaved>("960", "EggZone1", "Mub1");
    Mub::Creature* egg = show(layer->info()->append(std::move(made)), true);
    ASSERT_NE(egg, nullptr);
    run(0.3);
    // The drop moves the picture and not the object, so the height is read from the skin. The test
    // is worth something only if the drop is still in progress here.
    ASSERT_GT(egg->skin->gameObject().localPosition().y, 100.0f);
    layer->DestroyCreature(egg->info());
    auto again = std::make_unique<Mub::PackageCreatureInstanceSaved>("961", "EggZone1", "Mub1");
    Mub::Creature* reused = show(layer->info()->append(std::move(again)));
    // The same object must come out of the pool, otherwise the checks below would look at a fresh
    // one that has nothing left over from the drop.
    ASSERT_EQ(reused, egg);
    // Long enough for a drop animation that was not stopped to move the picture or change its
    // scale again.
    run(0.5);
    EXPECT_EQ(reused->skin->gameObject().localPosition(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(reused->skin->gameObject().localScale(), engine::Vec3::one());
    EXPECT_TRUE(reused->collider()->enabled());
    EXPECT_FALSE(reused->bornAnim);

    // A creature destroyed while it walks and springs from a tap leaves nothing running.
    Mub::Creature* mub = put("Mub1", {0, 0});
    layer->addMoney(*mub, 1);
    mub->move({200, 200, 0});
    // Destroyed directly, without DestroyCreature(), so the page gets no call that would let it
    // stop the spring and the walk first.
    mub->gameObject().destroy();
    run(1.5);
    // The page's list may still hold entries whose object is gone. They turn false when tested, so
    // counting the true ones leaves the reused egg alone.
    const auto alive = std::count_if(layer->CreatureAlive().begin(), layer->CreatureAlive().end(),
                                     [](const auto& c) { return static_cast<bool>(c); });
    EXPECT_EQ(alive, 1);
}

TEST_F(MapLayerTest, PressDuringGuideStepFourMovesTheGuideOn) {
    Mub::Creature* mub = put("Mub1", {0, 0});
    // Set after the creature is placed, so that the press is the one thing that can move the guide
    // from 4 to 5. The release that follows must leave it at 5.
    game().GuideIndex(4);
    mub->OnPress(true);
    EXPECT_EQ(game().GuideIndex(), 5);
    mub->OnPress(false);
    EXPECT_EQ(game().GuideIndex(), 5);
}

}  // namespace

namespace {

TEST_F(MapLayerTest, TapRewardUsesTheWholePartOfTheIncomeFactor) {
    Mub::Creature* mub = put("Mub4", {0, 0});
    ASSERT_NE(mub, nullptr);
    const Mub::BigAmount gold(mub->item()->getGoldAFK(zone));
    struct Case {
        float boost;  // 0: none running
        int factor;
    };
    // The factor is cut, not rounded: 1.9 counts as 1 and 2.5 as 2. The boosts do not add up from
    // case to case either, as 1.9 + 2.5 = 4.4 would pay 4 times.
    for (const Case c : {Case{0.0f, 1}, Case{1.9f, 1}, Case{2.5f, 2}}) {
        if (c.boost > 0.0f) game().addFactorSuperIncome(c.boost, 1000);
        constexpr std::uint64_t kLuck = 99;
        // Seeding again for each case gives all three the same lucky multiplier, so the payments
        // differ by the income factor alone.
        engine().random().seed(kLuck);
        engine::Random replay(kLuck);
        const int multiplier = luckyMultiplier(replay);
        const Mub::BigAmount before = record("Coin").QuantityBig();
        // The press and release run no frame, so the payment is the first thing to draw from the
        // fresh seed.
        tap(*mub);
        Mub::BigAmount paid = record("Coin").QuantityBig();
        paid -= before;
        Mub::BigAmount expected = gold;
        expected *= Mub::BigAmount(c.factor * multiplier);
        EXPECT_EQ(paid, expected) << "boost " << c.boost;
    }
}

}  // namespace

namespace {

TEST_F(MapLayerTest, MapShownTwiceBeforeItsModelsArriveShowsEachCreatureOnce) {
    Mub::CreatureInstanceSaved* a = place("Mub5");
    layer->setInfo(mapRecord("Map1_1"));
    // No frame runs between the two calls, so the first request for the model is still open when
    // the second is made. Both answers arrive during the run below, and just one of them may put
    // the creature on the page.
    layer->setInfo(mapRecord("Map1_1"));
    run(0.5);
    const auto shown = std::count_if(layer->CreatureAlive().begin(), layer->CreatureAlive().end(),
                                     [a](const auto& c) { return c && c->info() == a; });
    EXPECT_EQ(shown, 1);
}

}  // namespace

namespace {

// The page with the shipped manifest and the build's generated art loaded.
class MapLayerArtTest : public MapPageFixture {
  protected:
    // Folders and asset kinds are set up before the base class builds and shows the page, because
    // pictures are requested from that moment on. In the opposite order the page would start
    // without its art.
    void SetUp() override {
        auto& assets = engine().extension<engine::AssetSystem>();
        assets.setDeterministic(true);
        assets.useContentFolder(std::filesystem::path(MUB_SOURCE_DIR) / "content");
        assets.setRoot("generated", std::filesystem::path(MUB_TEST_BIN_DIR) / "generated");
        Mub::GameStartup::registerAssetKinds(engine());
        MapPageFixture::SetUp();
    }
};

TEST_F(MapLayerArtTest, CreatureIsTouchedWhereItIsDrawn) {
    Mub::Creature* mub = put("Mub1", {0, 0});
    ASSERT_NE(mub, nullptr);
    // Leaves time for the picture to load, since the outline is made from it.
    run(0.5);
    EXPECT_EQ(mub->skin->spriteName(), "Creatures/Mub1");
    auto* outline = dynamic_cast<engine::OutlineCollider*>(mub->collider());
    ASSERT_NE(outline, nullptr) << "no outline from the creature's picture";
    EXPECT_TRUE(outline->enabled());
    EXPECT_TRUE(outline->containsPoint({0, 0}));
    // The picture's empty corner is not the creature.
    const float half = mub->skin->width() / 2.0f;
    // For a picture 200 wide this is the point (96, 96), just inside the corner: a plain box would
    // accept it and the outline must not.
    EXPECT_FALSE(outline->containsPoint({half - 4.0f, half - 4.0f}));
    auto* box = mub->gameObject().getComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The box stays on the object but is switched off. If it were on, the empty corners would take
    // touches after all.
    EXPECT_FALSE(box->enabled());
}

}  // namespace

namespace {

TEST_F(MapLayerTest, TappedCreatureIsDrawnInFrontOfTheOthers) {
    Mub::Creature* back = put("Mub1", {0, 0});
    Mub::Creature* front = put("Mub2", {20, 0});
    // The creature placed later starts in front. Without this the check after the tap could pass
    // with nothing having moved.
    ASSERT_GT(front->skin->depth(), back->skin->depth());
    back->effect();
    EXPECT_GT(back->skin->depth(), front->skin->depth());
    // Its level label stays over its own picture.
    EXPECT_GT(back->numberFinal->depth(), back->skin->depth());
}

}  // namespace

namespace {

TEST_F(MapLayerTest, AutomaticPaymentUsesTheZoneTapFactorAndTheWholeIncomeFactor) {
    // No wandering: the page draws nothing but the payment's luck.
    game().GuideIndex(4);
    layer->active();
    game().addFactorSuperIncome(1.9f, 1000);
    Mub::Creature* mub = put("Mub3", {0, 0});
    ASSERT_NE(mub, nullptr);
    // Taken from the catalogue, so the expected sum follows the zone's data. If the zone were not
    // found the factor would stay 0 and the comparison would fail.
    int factorTap = 0;
    for (const Mub::ZoneObject* z : catalogue().ZoneCollection) {
        if (z->itemID == zone) factorTap = z->factorTap;
    }
    constexpr std::uint64_t kLuck = 4242;
    // Seeded once the creature is standing, so whatever was drawn while placing it lies before the
    // replayed sequence.
    engine().random().seed(kLuck);
    engine::Random replay(kLuck);
    const int multiplier = luckyMultiplier(replay);

    const Mub::BigAmount before = record("Coin").QuantityBig();
    double waited = 0.0;
    // Goes frame by frame to stop at the very first payment, before a second one can add to it.
    // The longest wait is 4 s of start delay plus 5 s, so 10 s ends the loop if no payment comes.
    while (record("Coin").QuantityBig() == before && waited < 10.0) {
        frame();
        waited += kFrame;
    }
    // One frame is allowed for, as the waiting time is a sum of frame lengths and the payment may
    // fall at the edge of one.
    EXPECT_GE(waited, Mub::Creature::kCoinPeriod - kFrame);
    Mub::BigAmount paid = record("Coin").QuantityBig();
    paid -= before;
    Mub::BigAmount expected(mub->item()->getGoldAFK(zone));
    // The 1 is the whole part of the 1.9 boost.
    expected *= Mub::BigAmount(factorTap * 1 * multiplier);
    EXPECT_EQ(paid, expected);
}

}  // namespace
