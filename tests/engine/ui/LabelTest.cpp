/*
 * Compares the geometry and text style a label produces with numbers worked out by hand. A test
 * sets up one label through the fixture's helper, builds it against the recording renderer, then
 * checks bounds, texture coordinates or colours. A build can also change the label's own size and
 * printed size and the renderer's last text style, so the tests read those after a build.
 */
#include <gtest/gtest.h>

#include "engine/ui/Label.hpp"
#include "engine/ui/UiGeometry.hpp"
#include "support/RecordingRenderer.hpp"
#include "support/UiFixture.hpp"

namespace mubtest {
namespace {

using engine::Overflow;
using engine::Rect;
using engine::TextAlign;
using engine::Vec2;

// The recording renderer measures each character as 0.5 x size wide: at size 40, "HELLO" is
// 100 x 40.
class LabelTest : public UiFixture {
  protected:
    RecordingRenderer renderer;

    engine::Label& label(Vec2 size, Overflow overflow, bool wrap = false) {
        auto& l = widget<engine::Label>(root(), "label", {0, 0}, size);
        l.setText("HELLO");
        l.setFontSize(40);
        l.setOverflow(overflow);
        l.setWrap(wrap);
        return l;
    }
    // Replaces the alpha of the label's own colour with `alpha` instead of multiplying the two,
    // and returns the geometry by value, so it outlives later changes to the label.
    engine::UiGeometry build(engine::Label& l, float alpha = 1.0f) {
        engine::UiGeometry g;
        l.buildGeometry(g, {renderer, l.color().withAlpha(alpha)});
        return g;
    }
};

TEST_F(LabelTest, ShrinkScalesTextDownToFitButNeverUp) {
    auto& l = label({50, 40}, Overflow::ShrinkContent);
    // The 100 x 40 text needs a scale of min(50/100, 40/40) = 0.5, which gives 50 x 20 centred on
    // the origin.
    EXPECT_EQ(build(l).bounds(), (Rect{-25, -10, 50, 20}));
    EXPECT_EQ(l.printedSize(), (Vec2{50, 20}));
    l.setSize({400, 400});
    EXPECT_EQ(build(l).bounds(), (Rect{-50, -20, 100, 40}));
    // Wrapping first: three characters a line, two lines, which fit a 60 x 200 box as they are.
    l.setWrap(true);
    l.setSize({60, 200});
    EXPECT_EQ(build(l).bounds(), (Rect{-30, -40, 60, 80}));
    EXPECT_EQ(renderer.lastTextStyle.wrapWidth, 60.0f);
}

TEST_F(LabelTest, ClampCutsWhatOverflowsOnTheSideAwayFromTheAlignment) {
    auto& l = label({50, 40}, Overflow::ClampContent);
    struct Case {
        TextAlign align;
        float u0;
        float left;
    };
    // Half of the 100-unit text fits, so half of the picture is shown: u runs 0 to 0.5, 0.25 to
    // 0.75 or 0.5 to 1, while the quad itself stays put.
    for (const Case c : {Case{TextAlign::Left, 0.0f, -25}, Case{TextAlign::Center, 0.25f, -25},
                         Case{TextAlign::Right, 0.5f, -25}}) {
        l.setAlignment(c.align);
        const engine::UiGeometry g = build(l);
        ASSERT_EQ(g.vertices.size(), 4u);
        EXPECT_FLOAT_EQ(g.vertices[0].uv.x, c.u0);
        EXPECT_FLOAT_EQ(g.vertices[1].uv.x, c.u0 + 0.5f);
        EXPECT_EQ(g.bounds(), (Rect{c.left, -20, 50, 40}));
    }
}

TEST_F(LabelTest, ClampKeepsTheFirstLinesOfTextTallerThanTheBox) {
    auto& l = label({60, 40}, Overflow::ClampContent, true);  // two lines, 80 high
    const engine::UiGeometry g = build(l);
    EXPECT_EQ(g.bounds(), (Rect{-30, -20, 60, 40}));
    EXPECT_FLOAT_EQ(g.vertices[0].uv.y, 0.0f);
    EXPECT_FLOAT_EQ(g.vertices[3].uv.y, 0.5f);
}

TEST_F(LabelTest, AlignmentPlacesTextThatFitsInsideTheBox) {
    auto& l = label({300, 100}, Overflow::ShrinkContent);
    l.setAlignment(TextAlign::Left);
    // The box spans -150 to 150, so left-aligned text starts at -150 and right-aligned text at 150
    // - 100 = 50.
    EXPECT_EQ(build(l).bounds(), (Rect{-150, -20, 100, 40}));
    l.setAlignment(TextAlign::Right);
    EXPECT_EQ(build(l).bounds(), (Rect{50, -20, 100, 40}));
    EXPECT_EQ(renderer.lastTextStyle.align, TextAlign::Right);
}

TEST_F(LabelTest, ResizeModesTakeTheSizeOfTheText) {
    auto& l = label({10, 10}, Overflow::ResizeFreely);
    build(l);
    EXPECT_EQ(l.size(), (Vec2{100, 40}));
    EXPECT_EQ(renderer.lastTextStyle.wrapWidth, 0.0f);
    // This mode breaks lines at the label's width although wrap is off: 60 units hold three
    // 20-unit characters, so two lines make it 80 high.
    l.setOverflow(Overflow::ResizeHeight);
    l.setWidth(60);
    build(l);
    EXPECT_EQ(l.size(), (Vec2{60, 80}));
}

TEST_F(LabelTest, ColourGoesIntoTheStyleAndAlphaIntoTheVertices) {
    auto& l = label({400, 100}, Overflow::ShrinkContent);
    l.setColor({1.0f, 0.0f, 0.0f, 0.5f});
    l.setOutline(3, engine::Color::white());
    // The label's alpha of 0.5 must show up nowhere: the style gets opaque red and the vertices
    // get white with the 0.25 passed here.
    const engine::UiGeometry g = build(l, 0.25f);
    EXPECT_EQ(renderer.lastTextStyle.color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(renderer.lastTextStyle.outlineWidth, 3.0f);
    EXPECT_EQ(g.vertices[0].color, (engine::Color{1, 1, 1, 0.25f}));
}

TEST_F(LabelTest, EmptyTextDrawsNothing) {
    auto& l = label({100, 100}, Overflow::ShrinkContent);
    l.setText("");
    EXPECT_TRUE(build(l).empty());
    EXPECT_EQ(l.printedSize(), (Vec2{0, 0}));
}

}  // namespace
}  // namespace mubtest
