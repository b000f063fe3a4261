/*
 * Checks which object input.objectAt() reports for a point when several could be hit. The order is
 * panel depth first, then widget depth, then the later sibling, while inactive objects, disabled
 * colliders and points outside a panel's clip are passed over. Rectangles are centred on their
 * position, so a 200 x 200 one at the origin spans -100 to 100. The tests change the scene and ask
 * again without running a frame, so changes must count at once.
 */
#include <gtest/gtest.h>

#include "engine/ui/OutlineCollider.hpp"
#include "support/UiFixture.hpp"

namespace mubtest {
namespace {

using engine::Vec2;

class HitTest : public UiFixture {};

TEST_F(HitTest, HigherPanelDepthWinsOverWidgetDepth) {
    auto& low = child(root(), "low");
    panel(low, 1);
    auto& high = child(root(), "high");
    panel(high, 2);
    // Widget depth 50 against 0: it would win if panel depth did not come first.
    auto& a = touchable(low, "a", {0, 0}, {200, 200}, 50);
    auto& b = touchable(high, "b", {0, 0}, {200, 200}, 0);
    EXPECT_EQ(input.objectAt({0, 0}), &b);
    // Now 0 against the low panel's 1, so the order of the panels is reversed.
    high.getComponent<engine::Panel>()->setDepth(0);
    EXPECT_EQ(input.objectAt({0, 0}), &a);
}

TEST_F(HitTest, WithinAPanelHigherWidgetDepthThenLaterInHierarchyWins) {
    auto& p = root("panel");
    panel(p);
    auto& deep = touchable(p, "deep", {0, 0}, {200, 200}, 5);
    auto& first = touchable(p, "first", {0, 0}, {200, 200}, 1);
    auto& second = touchable(p, "second", {0, 0}, {200, 200}, 1);
    EXPECT_EQ(input.objectAt({0, 0}), &deep);
    // With the deepest one gone, the other two tie at depth 1 and sibling order decides.
    deep.setActive(false);
    EXPECT_EQ(input.objectAt({0, 0}), &second);
    // Moves it ahead of "first", which thereby becomes the later of the two.
    second.setSiblingIndex(0);
    EXPECT_EQ(input.objectAt({0, 0}), &first);
}

TEST_F(HitTest, InactiveObjectsAndSwitchedOffCollidersNeverHit) {
    auto& p = root("panel");
    auto& under = touchable(p, "under", {0, 0}, {200, 200}, 0);
    auto& over = touchable(p, "over", {0, 0}, {200, 200}, 9);
    auto* collider = over.getComponent<engine::BoxCollider>();
    // Only the collider is off; the object and its widget stay active.
    collider->setEnabled(false);
    EXPECT_EQ(input.objectAt({0, 0}), &under);
    collider->setEnabled(true);
    EXPECT_EQ(input.objectAt({0, 0}), &over);
    p.setActive(false);
    EXPECT_EQ(input.objectAt({0, 0}), nullptr);
}

TEST_F(HitTest, PointsOutsideAPanelsClipDoNotHitWhatItHolds) {
    auto& view = root("view");
    // The clip spans -100 to 100, while the widget below spans -300 to 300.
    panel(view).setClipRect({0, 0}, {200, 200});
    auto& inner = touchable(view, "inner", {0, 0}, {600, 600});
    EXPECT_EQ(input.objectAt({50, 50}), &inner);
    EXPECT_EQ(input.objectAt({150, 0}), nullptr);  // inside the widget, outside the window
}

TEST_F(HitTest, ColliderWithoutOwnWidgetTakesTheDepthOfTheWidgetsBelowIt) {
    auto& p = root("panel");
    auto& creature = child(p, "creature");
    creature.addComponent<engine::BoxCollider>()->setSize({100, 100});
    // The creature has no widget, so its collider ranks at this child's depth: 7 beats the floor's
    // 3 but loses to 8.
    widget(creature, "skin", {0, 0}, {100, 100}, 7);
    auto& floor = touchable(p, "floor", {0, 0}, {500, 500}, 3);
    EXPECT_EQ(input.objectAt({0, 0}), &creature);
    floor.getComponent<engine::Widget>()->setDepth(8);
    EXPECT_EQ(input.objectAt({0, 0}), &floor);
}

TEST_F(HitTest, BoxColliderFollowsPositionScaleAndItsWidget) {
    auto& holder = root("holder");
    holder.setLocalPosition({100, 0, 0});
    holder.setLocalScale({2, 2, 1});
    auto& b = touchable(holder, "b", {10, 0}, {50, 20});  // world centre (120, 0), 100 x 40
    // The box covers x 70 to 170 and y -20 to 20, so this is just inside and 171 just outside.
    EXPECT_EQ(input.objectAt({169, 19}), &b);
    EXPECT_EQ(input.objectAt({171, 0}), nullptr);
    // Twice the width gives 200 in the world, x 20 to 220: the collider is resized along with its
    // widget.
    b.getComponent<engine::Widget>()->setWidth(100);
    EXPECT_EQ(input.objectAt({215, 0}), &b);
    // A zero scale leaves the box no width, so even its centre is not a hit.
    holder.setLocalScale({0, 2, 1});
    EXPECT_EQ(input.objectAt({100, 0}), nullptr);
}

TEST_F(HitTest, OutlineColliderHitsInsideThePolygonOnly) {
    // An L-shaped outline: the notch at the top right is not part of it.
    auto& o = root("shape");
    // The outline's points are local, so world (180, 180) is local (80, 80), which lies in the
    // notch.
    o.setLocalPosition({100, 100, 0});
    o.addComponent<engine::OutlineCollider>()->setPoints(
        {{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, 100}, {0, 100}});
    struct Case {
        Vec2 at;
        bool hit;
    };
    const Case cases[] = {{{110, 110}, true},  {{190, 120}, true},  {{120, 190}, true},
                          {{180, 180}, false}, {{210, 110}, false}, {{90, 110}, false},
                          {{150, 150}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(input.objectAt(c.at) == &o, c.hit) << c.at.x << "," << c.at.y;
    }
    // Two points enclose no area, so nothing can be hit.
    o.getComponent<engine::OutlineCollider>()->setPoints({{0, 0}, {100, 0}});
    EXPECT_EQ(input.objectAt({110, 110}), nullptr);
}

}  // namespace
}  // namespace mubtest
