/*
 * Plays finger movements against a scroll view and checks where its content ends up, then does the
 * same for a component that snaps to pages. Input is pressed, moved and released through the
 * fixture, and advancing frames lets the view drag, glide and spring back. Scrolling moves the
 * view object itself, so its local position is the scroll offset that the first group of tests
 * reads. The second group reads the world position of a page, which is 0 when that page is
 * centred.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/CenterOnChild.hpp"
#include "engine/ui/ScrollView.hpp"
#include "support/UiFixture.hpp"

namespace mubtest {
namespace {

using engine::DragEffect;
using engine::Vec2;

// A 400 x 400 window over a column of 400 x 100 rows whose top edge starts on the window's:
// the content can scroll up by at most rows * 100 - 400.
class ScrollViewTest : public UiFixture {
  protected:
    // These stay null until a test calls `build`, which comes first in each test because the
    // number of rows differs.
    engine::SceneObject* view = nullptr;
    engine::Panel* clip = nullptr;
    engine::ScrollView* scroll = nullptr;

    void build(int rows) {
        view = &root("view");
        clip = &panel(*view);
        clip->setClipRect({0, 0}, {400, 400});
        scroll = view->addComponent<engine::ScrollView>();
        for (int i = 0; i < rows; ++i) {
            // Row 0 is centred at 150 and is 100 high, so its top edge is at 200, level with the
            // top of the window.
            touchable(*view, "row" + std::to_string(i), {0, 150.0f - 100.0f * i}, {400, 100});
        }
    }
    // Is 0 at rest and grows as the content moves up; ten rows give an upper limit of 10 * 100 -
    // 400 = 600.
    float offset() const { return view->localPosition().y; }
    // Drags from the centre by `dy` in `steps` frames; with `hold`, keeps the finger still for
    // half a second before lifting it.
    void swipe(float dy, int steps, bool hold = false) {
        // The press gets a frame of its own before the first move. No frame runs after the
        // release, so callers must advance frames themselves to see a glide or spring.
        input.press(0, 0);
        frames();
        for (int i = 1; i <= steps; ++i) {
            input.move(0, dy * static_cast<float>(i) / static_cast<float>(steps));
            frames();
        }
        if (hold) frames(30);
        input.release(0, dy);
    }
};

TEST_F(ScrollViewTest, AFlingGlidesOnPastTheEndAndSpringsBackToIt) {
    build(10);
    int stops = 0;
    scroll->onStoppedMoving.add([&] { ++stops; });
    swipe(300, 5);
    frames();
    const float released = offset();
    EXPECT_GT(released, 290.0f);
    float highest = released;
    float previous = released;
    bool glided = false;
    // Four seconds leave time for the glide and the spring. The peak and any upward step are
    // recorded on the way, since the final offset alone would not show an overshoot.
    for (int i = 0; i < 240; ++i) {
        frames();
        highest = std::max(highest, offset());
        glided = glided || offset() > previous;
        previous = offset();
    }
    EXPECT_TRUE(glided);
    EXPECT_GT(highest, 600.0f);            // carried past the end...
    EXPECT_NEAR(offset(), 600.0f, 0.01f);  // ...and back to it
    EXPECT_FALSE(scroll->isMoving());
    // The glide and the spring that follows it count as one movement, so the end is reported once.
    EXPECT_EQ(stops, 1);
}

TEST_F(ScrollViewTest, ReleasingAStillFingerDoesNotGlide) {
    build(10);
    swipe(100, 10, true);
    frames();
    // The half-second hold leaves no speed to glide with, so the content stays at the 100 units
    // the finger travelled.
    const float released = offset();
    EXPECT_NEAR(released, 100.0f, 0.01f);
    frames(60);
    EXPECT_NEAR(offset(), released, 0.5f);
}

TEST_F(ScrollViewTest, PullingPastTheTopIsResistedAndSpringsBack) {
    build(10);
    swipe(-200, 10, true);
    // The drag starts past the 40-unit threshold with 60 units at once, taken in full from
    // the edge; the seven 20-unit steps after it count half.
    EXPECT_NEAR(offset(), -130.0f, 0.01f);
    frames(120);
    EXPECT_NEAR(offset(), 0.0f, 0.01f);
}

TEST_F(ScrollViewTest, TheWindowStaysOnScreenWhileTheContentMovesUnderIt) {
    build(10);
    // The clip belongs to the same object that scrolling moves, so it must shift the opposite way
    // inside that object to keep its place in the world.
    const auto window = clip->worldClipRect();
    const float rowBefore = view->find("row3")->worldPosition().y;
    swipe(150, 5, true);
    frames();
    EXPECT_EQ(clip->worldClipRect(), window);
    EXPECT_NEAR(view->find("row3")->worldPosition().y, rowBefore + 150.0f, 0.01f);
    // Sideways movement of the finger is ignored by a vertical list.
    input.press(0, 0);
    input.move(100, 0);
    input.release(100, 0);
    frames();
    EXPECT_FLOAT_EQ(view->localPosition().x, 0.0f);
}

TEST_F(ScrollViewTest, ResetDragAmountAndEndPlaceTheContent) {
    build(10);
    // Half of the 600-unit range is 300. The placing calls here act at once, so no frames are
    // needed before reading the offset.
    scroll->setDragAmount(0, 0.5f);
    EXPECT_NEAR(offset(), 300.0f, 0.01f);
    scroll->scrollToEnd();
    EXPECT_NEAR(offset(), 600.0f, 0.01f);
    scroll->resetPosition();
    EXPECT_NEAR(offset(), 0.0f, 0.01f);
    scroll->moveRelative({0, -50});
    // `moveRelative` may leave the content out of bounds. The return value tells whether a
    // correction was needed: true for the 50 units past the top, false once it is back.
    EXPECT_TRUE(scroll->restrictWithinBounds(true));
    EXPECT_NEAR(offset(), 0.0f, 0.01f);
    EXPECT_FALSE(scroll->restrictWithinBounds(true));
}

TEST_F(ScrollViewTest, ContentSmallerThanTheWindowRestsAtTheTop) {
    build(2);
    // Two rows are 200 high in a 400 window, so there is no range to scroll and the end is the
    // same place as the top.
    scroll->scrollToEnd();
    EXPECT_NEAR(offset(), 0.0f, 0.01f);
    scroll->moveRelative({0, 120});
    frames(120);
    EXPECT_NEAR(offset(), 0.0f, 0.01f);
}

TEST_F(ScrollViewTest, WithMomentumOnlyTheContentNeverLeavesItsBounds) {
    build(10);
    scroll->dragEffect = DragEffect::Momentum;
    swipe(300, 5);
    float highest = 0.0f;
    for (int i = 0; i < 240; ++i) {
        // The bound is checked on each frame, because an overshoot that springs back would leave
        // the same final offset.
        frames();
        highest = std::max(highest, offset());
    }
    EXPECT_LE(highest, 600.0f + 1e-3f);
    EXPECT_NEAR(offset(), 600.0f, 0.01f);
    swipe(-300, 3, true);
    EXPECT_GE(offset(), -1e-3f);
}

TEST_F(ScrollViewTest, APressStopsTheGlide) {
    // Thirty rows give a range of 2600, which keeps the end far enough away for the content to be
    // still gliding when the finger comes down.
    build(30);
    swipe(300, 5);
    frames(5);
    EXPECT_TRUE(scroll->isMoving());
    input.press(0, 0);
    frames();
    const float held = offset();
    frames(30);
    EXPECT_FLOAT_EQ(offset(), held);
    input.release(0, 0);
    frames(30);
    EXPECT_FLOAT_EQ(offset(), held);
}

TEST_F(ScrollViewTest, ContentThatFitsCannotBeDraggedWhenAskedSo) {
    build(3);
    scroll->disableDragIfFits = true;
    // Three rows are 300 high and fit, so even a drag well past the threshold must leave the
    // offset untouched.
    swipe(200, 5, true);
    EXPECT_FLOAT_EQ(offset(), 0.0f);
    EXPECT_FALSE(scroll->canMoveVertically());
}

// Five 400-wide pages side by side under a 400-wide window, the first one centred.
class CenterOnChildTest : public UiFixture {
  protected:
    engine::SceneObject* view = nullptr;
    engine::SceneObject* pages = nullptr;
    engine::ScrollView* scroll = nullptr;
    engine::CenterOnChild* centre = nullptr;

    void SetUp() override {
        view = &root("view");
        panel(*view).setClipRect({0, 0}, {400, 400});
        scroll = view->addComponent<engine::ScrollView>();
        scroll->movement = engine::ScrollMovement::Horizontal;
        pages = &child(*view, "pages");
        for (int i = 0; i < 5; ++i)
            touchable(*pages, "page" + std::to_string(i), {400.0f * i, 0}, {400, 400});
        // The component sits on the pages' parent, not on the scroll view, and the frame below
        // lets both start before a test swipes.
        centre = pages->addComponent<engine::CenterOnChild>();
        frames();
    }
    // Unlike the vertical version, this also runs two seconds after the release, so the snap has
    // finished when it returns.
    void swipe(float dx, int steps, bool hold) {
        input.press(0, 0);
        frames();
        for (int i = 1; i <= steps; ++i) {
            input.move(dx * static_cast<float>(i) / static_cast<float>(steps), 0);
            frames();
        }
        if (hold) frames(30);
        input.release(dx, 0);
        frames(120);
    }
    float pageX(int i) const { return pages->find("page" + std::to_string(i))->worldPosition().x; }
};

TEST_F(CenterOnChildTest, ASlowDragSnapsToTheNearestPage) {
    engine::SceneObject* chosen = nullptr;
    int finished = 0;
    centre->onCenter.add([&](engine::SceneObject* o) { chosen = o; });
    centre->onFinished.add([&] { ++finished; });
    // A 250-unit drag leaves page 0 at -250 and page 1 at 150, so page 1 is nearer to the centre.
    swipe(-250, 5, true);
    EXPECT_EQ(chosen, pages->find("page1"));
    EXPECT_NEAR(pageX(1), 0.0f, 0.01f);
    EXPECT_EQ(finished, 1);
    swipe(-150, 5, true);  // not past half a page: back to page 1
    EXPECT_NEAR(pageX(1), 0.0f, 0.01f);
}

TEST_F(CenterOnChildTest, AFlickGoesFurtherThanTheSameDragHeldStill) {
    // At -150 page 0 is still nearer than page 1 at 250, so the held drag returns to it; only the
    // speed of the second swipe carries it to page 1.
    swipe(-150, 3, true);
    EXPECT_NEAR(pageX(0), 0.0f, 0.01f);
    swipe(-150, 3, false);
    EXPECT_NEAR(pageX(1), 0.0f, 0.01f);
}

TEST_F(CenterOnChildTest, CentreOnAnyPageAtOnceOrBySpring) {
    // With `true` the page is in place before any frame runs; the call without it needs frames for
    // the spring to arrive.
    centre->centerOn(*pages->find("page3"), true);
    EXPECT_NEAR(pageX(3), 0.0f, 0.01f);
    EXPECT_EQ(centre->centeredObject(), pages->find("page3"));
    centre->centerOn(*pages->find("page4"));
    frames(120);
    EXPECT_NEAR(pageX(4), 0.0f, 0.01f);
}

}  // namespace
}  // namespace mubtest
