/*
 * Builds small trees of panels and widgets, runs a frame and checks what is drawn, in which order
 * and with what geometry, alpha and clipping. The draw list exists without a renderer; tests that
 * look at vertices or clips attach the recording one first. Results describe the last frame, so
 * each change to the tree needs another frames() call before it is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RecordingRenderer.hpp"
#include "support/UiFixture.hpp"

namespace mubtest {
namespace {

using engine::Rect;
using engine::Vec2;

class DrawOrder : public UiFixture {
  protected:
    RecordingRenderer renderer;

    // Returns the names of the widgets drawn last frame, in order.
    std::vector<std::string> drawn() const {
        std::vector<std::string> out;
        // Reads the list built by the last frame, so it is out of date until frames() has run
        // after a change.
        for (engine::Widget* w : ui.lastDrawList())
            out.push_back(w->gameObject().name());
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(DrawOrder, PanelsByDepthThenWidgetsByDepthTiesByHierarchy) {
    auto& top = root("top");
    panel(top, 2);
    auto& bottom = root("bottom");
    panel(bottom, 1);
    // The widgets are created in an order that differs from the expected one, so plain creation
    // order would fail.
    widget(top, "a5", {0, 0}, {10, 10}, 5);
    widget(top, "a0", {0, 0}, {10, 10}, 0);
    widget(bottom, "b10", {0, 0}, {10, 10}, 10);
    widget(bottom, "b3", {0, 0}, {10, 10}, 3);
    widget(bottom, "b3again", {0, 0}, {10, 10}, 3);
    widget(root("loose"), "free", {0, 0}, {10, 10}, 100);  // no panel: the screen's root, depth 0
    frames();
    // Panel depth is compared first: "free" has depth 100 but belongs to the root at 0, so it
    // comes before everything in panels 1 and 2. The two widgets at depth 3 keep their sibling
    // order.
    EXPECT_EQ(drawn(), (Names{"free", "b3", "b3again", "b10", "a0", "a5"}));

    // Changing the sibling order flips the tie at depth 3, and the top panel at depth 0 now comes
    // before the bottom one at 1.
    bottom.find("b3again")->setAsFirstSibling();
    top.getComponent<engine::Panel>()->setDepth(0);
    frames();
    EXPECT_EQ(drawn(), (Names{"free", "a0", "a5", "b3again", "b3", "b10"}));
}

TEST_F(DrawOrder, NestedPanelsSortByTheirOwnDepthOverTheWholeScreen) {
    auto& outer = root("outer");
    panel(outer, 5);
    auto& inner = child(outer, "inner");
    panel(inner, 1);
    widget(outer, "outerWidget", {0, 0}, {10, 10}, 0);
    // Depth 50 counts only inside the inner panel. The panels sort as 1, 3, 5 wherever they are
    // nested, so the inner one is drawn even before the panel that contains it.
    widget(inner, "innerWidget", {0, 0}, {10, 10}, 50);
    auto& other = root("other");
    panel(other, 3);
    widget(other, "otherWidget", {0, 0}, {10, 10}, 0);
    frames();
    EXPECT_EQ(drawn(), (Names{"innerWidget", "otherWidget", "outerWidget"}));
}

TEST_F(DrawOrder, EveryDrawnWidgetIsToldItsPlaceAndSkippedOnesAreNot) {
    auto& p = root("p");
    panel(p);
    auto& a = widget(p, "a", {0, 0}, {10, 10}, 1);
    auto& b = widget(p, "b", {0, 0}, {10, 10}, 2);
    std::vector<int> heard;
    a.onDraw.add([&](int order) { heard.push_back(order); });
    frames();
    EXPECT_EQ(a.drawOrder(), 0);
    EXPECT_EQ(b.drawOrder(), 1);
    // Depth 3 moves the widget behind its neighbour at 2, so the place it hears changes from 0 to
    // 1.
    a.setDepth(3);
    frames();
    EXPECT_EQ(heard, (std::vector<int>{0, 1}));
    a.setAlpha(0.0f);  // invisible: no place in the order
    frames();
    EXPECT_EQ(a.drawOrder(), -1);
    EXPECT_EQ(b.drawOrder(), 0);
    // The invisible frame gives it place -1 but does not call its listener.
    EXPECT_EQ(heard.size(), 2u);
    a.gameObject().setActive(false);
    frames();
    EXPECT_EQ(drawn(), (Names{"b"}));
}

TEST_F(DrawOrder, HeadlessNothingIsSubmittedWithARendererEachWidgetIs) {
    auto& p = root("p");
    panel(p);
    widget(p, "a", {0, 0}, {10, 10});
    widget(p, "b", {0, 0}, {10, 10});
    frames();
    EXPECT_EQ(ui.lastSubmitCount(), 0);
    // The list is complete even though nothing was submitted.
    EXPECT_EQ(drawn().size(), 2u);
    ui.setRenderer(&renderer);
    frames();
    EXPECT_EQ(renderer.frames, 1);
    EXPECT_EQ(renderer.draws().size(), 2u);
    EXPECT_EQ(ui.lastSubmitCount(), 2);
    ui.setRenderer(nullptr);
    frames();
    // The detached renderer gets no further frame, so its count stays at 1.
    EXPECT_EQ(renderer.frames, 1);
}

TEST_F(DrawOrder, GeometryLandsInReferenceUnitsThroughPositionAndScale) {
    ui.setRenderer(&renderer);
    auto& holder = root("holder");
    holder.setLocalPosition({100, 50, 0});
    holder.setLocalScale({2, 2, 1});
    auto& w = widget(holder, "w", {10, 0}, {20, 10});
    // Puts the widget's position at its bottom-left corner, which keeps the sums below simple.
    w.setPivot({0, 0});
    frames();
    ASSERT_EQ(renderer.draws().size(), 1u);
    const auto& v = renderer.draws()[0].vertices;
    // The holder's scale applies before its position: left is 100 + 2 * 10 = 120 and right 120 + 2
    // * 20 = 160. The bottom is 50 and the top 50 + 2 * 10 = 70, as y points up.
    EXPECT_EQ(v[0].position, (Vec2{120, 70}));  // top-left
    EXPECT_EQ(v[2].position, (Vec2{160, 50}));  // bottom-right
    EXPECT_EQ(w.worldRect(), (Rect{120, 50, 40, 20}));
}

TEST_F(DrawOrder, AlphaMultipliesThroughEveryPanelAbove) {
    ui.setRenderer(&renderer);
    auto& outer = root("outer");
    panel(outer).setAlpha(0.5f);
    auto& inner = child(outer, "inner");
    panel(inner).setAlpha(0.5f);
    auto& w = widget(inner, "w", {0, 0}, {10, 10});
    w.setColor({1.0f, 0.5f, 0.25f, 0.8f});
    frames();
    ASSERT_EQ(renderer.draws().size(), 1u);
    const engine::Color c = renderer.draws()[0].vertices[0].color;
    // 0.8 * 0.5 * 0.5 = 0.2. Only alpha is multiplied; green keeps its 0.5.
    EXPECT_FLOAT_EQ(c.a, 0.2f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(w.finalAlpha(), 0.2f);
    // An alpha of zero anywhere above removes the widget from the draws instead of submitting it
    // transparent.
    outer.getComponent<engine::Panel>()->setAlpha(0.0f);
    frames();
    EXPECT_TRUE(renderer.draws().empty());
    // A disabled panel counts as none: its alpha no longer applies.
    outer.getComponent<engine::Panel>()->setEnabled(false);
    frames();
    ASSERT_EQ(renderer.draws().size(), 1u);
    // Only the inner panel's factor is left: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(renderer.draws()[0].vertices[0].color.a, 0.4f);
}

TEST_F(DrawOrder, ClippedPanelsPushTheirIntersectionAndCullWhatLiesOutside) {
    ui.setRenderer(&renderer);
    auto& outer = root("outer");
    panel(outer, 0).setClipRect({100, 0}, {200, 200});  // x 0..200, y -100..100
    auto& inner = child(outer, "inner");
    panel(inner, 1).setClipRect({0, 0}, {200, 100});  // x -100..100, y -50..50
    widget(outer, "inside", {100, 0}, {50, 50});
    // Lies far left of the outer clip, which starts at x = 0, so it is dropped before drawing.
    widget(outer, "outside", {-300, 0}, {50, 50});
    widget(inner, "nested", {50, 0}, {50, 50});
    widget(root("free"), "free", {0, 0}, {50, 50}, 0);
    frames();
    EXPECT_EQ(drawn(), (Names{"free", "inside", "nested"}));
    ASSERT_EQ(renderer.draws().size(), 3u);
    EXPECT_TRUE(renderer.draws()[0].clips.empty());
    EXPECT_EQ(renderer.draws()[1].clips, (std::vector<Rect>{{0, -100, 200, 200}}));
    // The inner clip is cut by the outer one: x from 0 to 100 and y from -50 to 50. One combined
    // rectangle is pushed, not two.
    EXPECT_EQ(renderer.draws()[2].clips, (std::vector<Rect>{{0, -50, 100, 100}}));
}

}  // namespace
}  // namespace mubtest
