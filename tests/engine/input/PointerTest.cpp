/*
 * Follows pointer input from the queue to the objects that hear it. Presses, moves and releases
 * are only queued; the next frame finds the object under the finger and sends it press, click and
 * drag calls, which probes write to a log that the tests compare. The drag threshold separates
 * clicks from drags, and the pressed and hovered objects are remembered from one frame to the
 * next. The last tests put DragObject on top of this and check where the dragged object ends up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/DragObject.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "support/UiFixture.hpp"

namespace mubtest {
namespace {

using engine::Vec2;
using Log = std::vector<std::string>;

class Pointer : public UiFixture {};

TEST_F(Pointer, TapPressesReleasesAndClicks) {
    auto& b = touchable(root(), "b", {0, 0}, {100, 100});
    auto& p = probe(b);
    tap({10, 10});
    EXPECT_EQ(p.log, (Log{"press 1", "press 0", "click"}));
    EXPECT_FALSE(input.isPressed());
    // Hover outlasts the release: the finger is still over the object.
    EXPECT_EQ(input.hoveredObject(), &b);
    EXPECT_EQ(input.lastPosition(), (Vec2{10, 10}));
}

TEST_F(Pointer, EventsWaitForTheInputStageOfTheNextFrame) {
    auto& b = touchable(root(), "b", {0, 0}, {100, 100});
    auto& p = probe(b);
    input.press(0, 0);
    EXPECT_TRUE(p.log.empty());
    // The press is counted as waiting, but no object has heard of it yet.
    EXPECT_EQ(input.pendingEvents(), 1u);
    frames();
    EXPECT_EQ(p.log, (Log{"press 1"}));
    EXPECT_TRUE(input.isPressed());
    EXPECT_EQ(input.pressedObject(), &b);
}

// Whether a release clicks depends only on how far the finger wandered from the press.
TEST_F(Pointer, MovingPastTheThresholdTurnsAClickIntoADrag) {
    input.setDragThreshold(40);
    struct Case {
        float moveTo;
        bool clicks;
    };
    // The limit itself still clicks: 40 is not past a threshold of 40, 41 is.
    for (const Case c : {Case{0, true}, Case{39, true}, Case{40, true}, Case{41, false}}) {
        auto& b = touchable(root(), "b", {0, 0}, {400, 400});
        // The second argument makes the probe a drag receiver, so there is something for the
        // movement to drag.
        auto& p = probe(b, true);
        input.press(0, 0);
        input.move(c.moveTo, 0);
        input.move(0, 0);  // coming back does not make it a click again
        input.release(0, 0);
        frames();
        const bool clicked = std::find(p.log.begin(), p.log.end(), "click") != p.log.end();
        EXPECT_EQ(clicked, c.clicks) << "moved " << c.moveTo;
        // Removed, with a frame run, so that the next case finds only its own object under the
        // finger.
        b.destroy();
        frames();
    }
}

TEST_F(Pointer, DragCallsComeInOrderAndTheFirstCarriesTheMovementSoFar) {
    input.setDragThreshold(10);
    auto& b = touchable(root(), "b", {0, 0}, {400, 400});
    auto& p = probe(b, true);
    input.press(0, 0);
    // Below the threshold of 10, so no drag starts; these 5 units are held back and show up in the
    // first drag call, which is 20,0 and not 15,0.
    input.move(5, 0);
    input.move(20, 0);
    input.move(20, 30);
    // The release lies 5 units further on, and that movement is delivered as a last drag before
    // dragEnd. No click follows a drag.
    input.release(25, 30);
    frames();
    EXPECT_EQ(p.log, (Log{"press 1", "target 1", "dragStart", "drag 20,0", "drag 0,30", "drag 5,0",
                          "dragEnd", "press 0", "target 0"}));
}

TEST_F(Pointer, ReleasingOverAnotherObjectDoesNotClickEither) {
    // The objects are 400 apart, so this threshold rules out a drag. The click is missing only
    // because press and release are over different objects.
    input.setDragThreshold(1000);
    auto& a = touchable(root(), "a", {-200, 0}, {100, 100});
    auto& b = touchable(root(), "b", {200, 0}, {100, 100});
    auto& pa = probe(a);
    auto& pb = probe(b);
    input.press(-200, 0);
    input.release(200, 0);
    frames();
    EXPECT_EQ(pa.log, (Log{"press 1", "press 0"}));
    EXPECT_TRUE(pb.log.empty());
    EXPECT_EQ(input.hoveredObject(), &b);
}

TEST_F(Pointer, DragsGoToTheNearestReceiverAboveThePressedObject) {
    auto& list = root("list");
    // The list has no collider and is never hit itself; it gets the drag because it is the closest
    // ancestor of the pressed item that receives drags.
    auto& listProbe = probe(list, true);
    auto& row = child(list, "row");
    auto& rowProbe = probe(row);  // hears nothing: it is neither pressed nor a receiver
    auto& item = touchable(row, "item", {0, 0}, {100, 100});
    auto& itemProbe = probe(item);
    drag({0, 0}, {0, 200}, 4);
    // The pressed item still hears its press and release, but no click, as the press became a
    // drag.
    EXPECT_EQ(itemProbe.log, (Log{"press 1", "press 0"}));
    EXPECT_TRUE(rowProbe.log.empty());
    EXPECT_EQ(listProbe.log.front(), "target 1");
    EXPECT_EQ(listProbe.log[1], "dragStart");
    EXPECT_EQ(listProbe.log.back(), "target 0");
}

TEST_F(Pointer, PointerEventsCallbacksAndReceiverOnlyWhenADragCallbackIsSet) {
    auto& b = touchable(root(), "b", {0, 0}, {400, 400});
    auto& events = engine::PointerEvents::of(b);
    // A second call finds the existing component and does not add another.
    EXPECT_EQ(&engine::PointerEvents::of(b), &events);
    Log log;
    events.press = [&](bool down) { log.push_back(down ? "down" : "up"); };
    events.click = [&] { log.push_back("click"); };
    // Press and click callbacks alone do not make it a receiver, so drags would pass on to an
    // ancestor.
    EXPECT_FALSE(events.receivesDrag());
    tap({0, 0});
    EXPECT_EQ(log, (Log{"down", "up", "click"}));
    Vec2 total{};
    events.drag = [&](Vec2 d) { total += d; };
    EXPECT_TRUE(events.receivesDrag());
    drag({0, 0}, {100, 50}, 5);
    // The steps add up to the full distance, so the movement made before the threshold was passed
    // is not lost.
    EXPECT_EQ(total, (Vec2{100, 50}));
}

TEST_F(Pointer, SecondPressEndsTheFirstWithoutAClickAndCancelEndsAPress) {
    auto& b = touchable(root(), "b", {0, 0}, {100, 100});
    auto& p = probe(b);
    input.press(0, 0);
    input.press(10, 10);
    frames();
    // The second "press 1" is the new press; the "press 0" before it closes the old one, without a
    // click.
    EXPECT_EQ(p.log, (Log{"press 1", "press 0", "press 1"}));
    input.cancel();
    frames();
    EXPECT_EQ(p.log.back(), "press 0");
    EXPECT_FALSE(input.isPressed());
    input.release(0, 0);  // a release with nothing down only moves the finger
    frames();
    // Press and release twice over makes four entries; the stray release added none.
    EXPECT_EQ(p.log.size(), 4u);
}

TEST_F(Pointer, ObjectDestroyedOrHiddenWhilePressedHearsNothingMore) {
    auto& b = touchable(root(), "b", {0, 0}, {100, 100});
    auto& p = probe(b);
    input.press(0, 0);
    frames();
    // Hidden between press and release, so the release finds its target inactive and sends it
    // nothing.
    b.setActive(false);
    input.release(0, 0);
    frames();
    EXPECT_EQ(p.log, (Log{"press 1"}));

    auto& c = touchable(root(), "c", {0, 0}, {100, 100});
    bool destroyed = false;
    engine::PointerEvents::of(c).press = [&](bool down) {
        // The object destroys itself inside its own press call. The next line still runs in that
        // callback, so the callback must survive until it returns.
        if (down) c.destroy();
        destroyed = true;
    };
    input.press(0, 0);
    frames();
    input.release(0, 0);
    frames();  // c is gone by now: the release must not reach it
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(input.pressedObject(), nullptr);
}

TEST_F(Pointer, HoverFollowsTheFingerWhetherPressedOrNot) {
    auto& a = touchable(root(), "a", {-200, 0}, {100, 100});
    auto& b = touchable(root(), "b", {200, 0}, {100, 100});
    // Three moves in one frame: what counts afterwards is where the last one ended.
    input.move(-200, 0);
    input.move(0, 0);
    input.move(200, 0);
    frames();
    EXPECT_EQ(input.hoveredObject(), &b);
    input.press(-200, 0);
    frames();
    EXPECT_EQ(input.hoveredObject(), &a);
    // The origin lies in the gap between the two objects, which reach only to x -150 and from x
    // 150.
    input.release(0, 0);
    frames();
    EXPECT_EQ(input.hoveredObject(), nullptr);
}

TEST_F(Pointer, PressOnNothingStillTracksTheFinger) {
    // Nothing lies here, yet the press is recorded, with its own position kept apart from the last
    // one.
    input.press(300, 300);
    input.move(320, 300);
    frames();
    EXPECT_TRUE(input.isPressed());
    // Without a pressed object there is no receiver, so the movement does not count as a drag.
    EXPECT_TRUE(input.isDragging() == false);
    EXPECT_EQ(input.pressedObject(), nullptr);
    EXPECT_EQ(input.lastPosition(), (Vec2{320, 300}));
    EXPECT_EQ(input.pressPosition(), (Vec2{300, 300}));
}

class DragObjectTest : public UiFixture {};

TEST_F(DragObjectTest, FollowsTheFingerAndStaysInsideItsPanel) {
    // With no threshold the drag begins at the first movement.
    input.setDragThreshold(0);
    auto& page = root("page");
    panel(page).setClipRect({0, 0}, {1000, 1000});  // x and y from -500 to 500
    auto& creature = touchable(page, "creature", {0, 0}, {100, 100});
    creature.addComponent<engine::DragObject>();
    drag({0, 0}, {200, -100}, 4);
    EXPECT_EQ(creature.localPosition(), (engine::Vec3{200, -100, 0}));
    // Far past the right and top edges: the creature's widget ends on the edge.
    drag({200, -100}, {900, 900}, 4);
    // The edge is at 500 and half the creature is 50, which leaves 450 for its centre on both
    // axes.
    EXPECT_EQ(creature.localPosition(), (engine::Vec3{450, 450, 0}));
    // A locked axis does not move.
    creature.getComponent<engine::DragObject>()->dragMovement = {1, 0};
    // The finger goes 150 left and 450 down; only x follows, from 450 to 300.
    drag({450, 450}, {300, 0}, 3);
    EXPECT_EQ(creature.localPosition(), (engine::Vec3{300, 450, 0}));
}

TEST_F(DragObjectTest, WithoutAClipTheScreenIsTheLimitAndParentsScaleIsRespected) {
    input.setDragThreshold(0);
    auto& page = root("page");
    page.setLocalScale({0.5f, 0.5f, 1});
    panel(page);
    auto& creature = touchable(page, "creature", {0, 0}, {200, 200});  // 100 x 100 on screen
    creature.addComponent<engine::DragObject>();
    drag({0, 0}, {100, 0}, 2);
    EXPECT_FLOAT_EQ(creature.worldPosition().x, 100.0f);
    // The parent halves everything, so 100 units of finger movement need 200 in local units.
    EXPECT_FLOAT_EQ(creature.localPosition().x, 200.0f);
    drag({100, 0}, {2000, -2000}, 2);
    // Half the creature is 50 on screen, so limits of 490 and -910 put the screen's edges at 540
    // and -960 from the centre.
    EXPECT_FLOAT_EQ(creature.worldPosition().x, 490.0f);
    EXPECT_FLOAT_EQ(creature.worldPosition().y, -910.0f);
}

}  // namespace
}  // namespace mubtest
