/*
 * Drives horizontal drags across the main scene and checks which page ends up current, where the
 * incoming page sits on the way, and how it fades and stacks. A test opens some pages, builds the
 * scene, then presses, moves and lifts a simulated finger, settling where the scene must be at
 * rest. Two layers trade roles: `CurrentLayer()` holds the page in view and `other()` the one that
 * may slide in, so a turn swaps them and a spring back does not. Distances are measured against a
 * page width of 1080, which puts the turning point at 540.
 */
#include <gtest/gtest.h>

#include "data/player/MapInstanceSaved.hpp"
#include "engine/ui/Panel.hpp"
#include "map/Creature.hpp"
#include "map/MainScene.hpp"
#include "map/MapLayer.hpp"
#include "map/MapTemplates.hpp"
#include "map/scene/MainSceneFixture.hpp"
#include "support/CaseName.hpp"

namespace {

class PageDragTest : public mubtest::MainSceneFixture {};

// A negative `dx` is a finger moving left, toward the next page. `pageAfter` equal to `startPage`
// means the drag must leave the page as it was.
struct TurnCase {
    const char* name;
    int startPage;
    float dx;
    int pageAfter;
};

class PageTurnTest : public PageDragTest, public ::testing::WithParamInterface<TurnCase> {};

// The finger's way across the screen decides: more than half a page turns it, exactly half
// springs back; the first page has nothing on its left and the last nothing on its right.
TEST_P(PageTurnTest, TurnsOnlyPastHalfAPageAndOnlyTowardsAPage) {
    const TurnCase& c = GetParam();
    openPages(3);
    build();
    scene().ChooseMap(c.startPage);
    settle();
    const int poolBefore = scene().CurrentIndexPool();

    dragBy(c.dx);

    EXPECT_EQ(scene().CurrentPageMapLayer(), c.pageAfter);
    // Compares two booleans: the pool index has to change when the page turns and has to stay when
    // it does not.
    EXPECT_EQ(scene().CurrentIndexPool() != poolBefore, c.pageAfter != c.startPage);
    // Two null pointers would satisfy the comparison below without any page being shown, so null
    // is ruled out first.
    ASSERT_NE(scene().CurrentLayer()->info(), nullptr);
    EXPECT_EQ(scene().CurrentLayer()->info(),
              scene().MapObjects[static_cast<std::size_t>(c.pageAfter)]);
    EXPECT_FALSE(scene().MovingMap());
    EXPECT_FALSE(scene().AllowDrag());
    EXPECT_FALSE(scene().ChangingMap());
}

INSTANTIATE_TEST_SUITE_P(Drags, PageTurnTest,
                         ::testing::Values(TurnCase{"HalfAPageLeftSpringsBack", 0, -540.0f, 0},
                                           TurnCase{"OneUnitMoreLeftTurnsToTheNext", 0, -541.0f, 1},
                                           TurnCase{"HalfAPageRightSpringsBack", 1, 540.0f, 1},
                                           TurnCase{"OneUnitMoreRightTurnsToThePrevious", 1, 541.0f,
                                                    0},
                                           TurnCase{"RightOnTheFirstPageDoesNothing", 0, 900.0f, 0},
                                           TurnCase{"LeftOnTheLastPageDoesNothing", 2, -900.0f, 2}),
                         mubtest::CaseName());

// A drag of 700 is past the 540 that turns a page, so it is the missing left neighbour of page 0
// that holds it back. The other layer must keep the position it had before the press, and the lift
// must not set the scene moving.
TEST_F(PageDragTest, AnEdgeDragNeverBringsInAPageNorStartsARelease) {
    openPages(2);
    build();
    const engine::Vec3 waiting = other().gameObject().localPosition();

    pressAndMove(700.0f);
    EXPECT_FALSE(scene().AllowDrag());
    EXPECT_EQ(other().gameObject().localPosition().x, waiting.x);
    lift(700.0f);
    EXPECT_FALSE(scene().MovingMap());
    EXPECT_EQ(scene().CurrentPageMapLayer(), 0);
}

struct OvershootCase {
    const char* name;
    int startPage;
    float dx;
};

class PageOvershootTest : public PageDragTest,
                          public ::testing::WithParamInterface<OvershootCase> {};

TEST_P(PageOvershootTest, TheIncomingPageStopsWhereItCoversTheScreen) {
    const OvershootCase& c = GetParam();
    openPages(3);
    build();
    scene().ChooseMap(c.startPage);
    settle();

    // Both cases drag 2500, more than two page widths. Without a stop the page coming from the
    // right would end at 1080 - 2500 = -1420, beyond the screen, instead of at 0.
    pressAndMove(c.dx);
    EXPECT_TRUE(scene().AllowDrag());
    EXPECT_FLOAT_EQ(other().gameObject().localPosition().x, 0.0f);
    lift(c.dx);
    settle();
    EXPECT_EQ(scene().CurrentLayer()->gameObject().localPosition().x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Drags, PageOvershootTest,
                         ::testing::Values(OvershootCase{"FarLeft", 0, -2500.0f},
                                           OvershootCase{"FarRight", 2, 2500.0f}),
                         mubtest::CaseName());

TEST_F(PageDragTest, TheIncomingPageWaitsOnTheSideItComesFrom) {
    openPages(3);
    build();
    scene().ChooseMap(1);
    settle();

    // Both drags here stay under 540, so each springs back to page 1 and the second one starts
    // from the same page as the first.
    pressAndMove(-200.0f);
    EXPECT_EQ(scene().cacheSideDrag, -1);
    // The incoming page is one width away from the current one and follows the finger: 880 here,
    // and -780 for the rightward drag of 300 below.
    EXPECT_FLOAT_EQ(other().gameObject().localPosition().x, 1080.0f - 200.0f);
    EXPECT_EQ(other().info(), scene().MapObjects[2]);
    lift(-200.0f);
    settle();

    pressAndMove(300.0f);
    EXPECT_EQ(scene().cacheSideDrag, 1);
    EXPECT_FLOAT_EQ(other().gameObject().localPosition().x, -1080.0f + 300.0f);
    EXPECT_EQ(other().info(), scene().MapObjects[0]);
    lift(300.0f);
    settle();
}

// The checks after the lift run before any settling, because the release is still sliding only
// then. A drag of 700 makes that release a page turn, from page 0 to page 1.
TEST_F(PageDragTest, DragsDuringTheReleaseAreIgnoredAndTabsWaitForIt) {
    openPages(3);
    build();

    pressAndMove(-700.0f);
    lift(-700.0f);
    EXPECT_TRUE(scene().MovingMap());
    EXPECT_TRUE(scene().ChangingMap());
    const engine::Vec3 sliding = other().gameObject().localPosition();
    // Calls the scene directly instead of going through the input, so the scene itself has to
    // refuse the movement while the release runs.
    scene().DragMapLayer({-300.0f, 0.0f}, 3, false);
    EXPECT_EQ(other().gameObject().localPosition().x, sliding.x);

    settle();
    EXPECT_FALSE(scene().MovingMap());
    EXPECT_FALSE(scene().ChangingMap());
    EXPECT_EQ(scene().CurrentPageMapLayer(), 1);
}

}  // namespace

namespace {

// Reads opacity and draw order from the `engine::Panel` of a layer. The component is used without
// a null check, so each layer passed in must carry one.
class PageFadeTest : public mubtest::MainSceneFixture {
  protected:
    static float alphaOf(Mub::MapLayer& layer) {
        return layer.gameObject().getComponent<engine::Panel>()->alpha();
    }
    static int depthOf(Mub::MapLayer& layer) {
        return layer.gameObject().getComponent<engine::Panel>()->depth();
    }
};

TEST_F(PageFadeTest, TheIncomingPageFadesInWithTheWayItCameAndDrawsOverTheCurrentOne) {
    openPages(2);
    build();
    // Both references are bound before the first drag and keep naming the same two layer objects.
    // After a turn `incoming` is the current layer, while `CurrentLayer()` and `other()` follow
    // the roles.
    Mub::MapLayer& current = *scene().CurrentLayer();
    Mub::MapLayer& incoming = other();

    pressAndMove(-270.0f);
    EXPECT_TRUE(incoming.gameObject().activeSelf());
    // The opacity is the share of the page width already covered: 270 / 1080 = 0.25.
    EXPECT_NEAR(alphaOf(incoming), 0.25f, 1e-4f);
    EXPECT_GT(depthOf(incoming), depthOf(current));
    lift(-270.0f);
    settle();
    // Sprung back: the page that came in part way is put away again.
    EXPECT_FALSE(incoming.gameObject().activeSelf());
    EXPECT_TRUE(current.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(alphaOf(current), 1.0f);

    dragBy(-700.0f);
    EXPECT_EQ(scene().CurrentLayer(), &incoming);
    EXPECT_FLOAT_EQ(alphaOf(incoming), 1.0f);
    EXPECT_FALSE(current.gameObject().activeSelf());

    // Back again: the old page now comes in over the new one.
    pressAndMove(300.0f);
    EXPECT_GT(depthOf(current), depthOf(incoming));
    lift(300.0f);
    settle();
}

TEST_F(PageFadeTest, ChoosingAnotherPageShowsItOnTheOtherLayer) {
    openPages(3);
    build();
    const int pool = scene().CurrentIndexPool();
    scene().ChooseMap(0);
    // Page 0 is already current, so choosing it must not swap the layers. The choice of page 1
    // below is checked without settling: the swap has to be complete when `ChooseMap` returns.
    EXPECT_EQ(scene().CurrentIndexPool(), pool);
    scene().ChooseMap(1);
    EXPECT_NE(scene().CurrentIndexPool(), pool);
    EXPECT_TRUE(scene().CurrentLayer()->gameObject().activeSelf());
    EXPECT_FALSE(other().gameObject().activeSelf());
}

}  // namespace

namespace {

class CreatureDragTest : public mubtest::MainSceneFixture {
  protected:
    CreatureDragTest() { Mub::registerMapTemplates(engine()); }
};

TEST_F(CreatureDragTest, ADragThatStartsOnACreatureMovesTheCreatureNotThePage) {
    openPages(2);
    place("Mub1");
    build();
    settle(30);
    const auto& alive = scene().CurrentLayer()->CreatureAlive();
    ASSERT_EQ(alive.size(), 1u);
    engine::SceneObject& creature = alive.front()->gameObject();
    const engine::Vec3 at = creature.worldPosition();
    // The press must land on the creature and not on the page behind it, otherwise the rest would
    // test an ordinary page drag.
    ASSERT_EQ(input().objectAt({at.x, at.y}), &creature);

    input().press({at.x, at.y});
    frame();
    // Four steps of 200 add up to 800 to the left, with a second page waiting there. Taken as a
    // page drag, this would turn to page 1.
    for (int i = 1; i <= 4; ++i) {
        input().move({at.x - 200.0f * static_cast<float>(i), at.y});
        frame();
    }
    EXPECT_FALSE(scene().AllowDrag());
    input().release({at.x - 800.0f, at.y});
    settle();
    EXPECT_EQ(scene().CurrentPageMapLayer(), 0);
}

}  // namespace
