/*
 * Checks how strings become textures: when one is reused, how style and wrapping change its size,
 * and when it is freed. Asking for text makes a texture or finds the one kept for the same string
 * and style, and measuring must agree with the size of that texture. Frames matter too, since
 * strings not asked for in recent frames are dropped as frames pass. Text that cannot be made is
 * null with a zero size, and drawing it changes nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/OffscreenRenderer.hpp"
#include "support/TempDir.hpp"

namespace {

using engine::Color;
using engine::OffscreenRenderer;
using engine::TextStyle;
using engine::Vec2;

class TextRenderingTest : public ::testing::Test {
  protected:
    OffscreenRenderer renderer{108, 192};
    TextStyle style;
};

TEST_F(TextRenderingTest, RendersOncePerStringAndStyle) {
    const auto* coins = renderer.text(style, "12.5K");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(renderer.text(style, "12.5K"), coins);
    EXPECT_EQ(Vec2(static_cast<float>(coins->width), static_cast<float>(coins->height)),
              renderer.measureText(style, "12.5K"));

    TextStyle red = style;
    red.color = {1, 0, 0, 1};
    TextStyle bigger = style;
    bigger.size = 60;
    TextStyle bold = style;
    bold.bold = true;
    for (const TextStyle* other : {&red, &bigger, &bold}) {
        const auto* t = renderer.text(*other, "12.5K");
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t, coins);
    }
    EXPECT_GT(renderer.text(bigger, "12.5K")->height, coins->height);
    // Four textures: plain, red, bigger and bold. Repeated requests and the measuring above add
    // none.
    EXPECT_EQ(renderer.cachedTextCount(), 4u);
}

TEST_F(TextRenderingTest, OutlineAndWrapChangeTheSize) {
    const Vec2 plain = renderer.measureText(style, "Tap the egg to hatch it");
    TextStyle outlined = style;
    outlined.outlineWidth = 4;
    const Vec2 ringed = renderer.measureText(outlined, "Tap the egg to hatch it");
    // The outline adds its width on both sides, so 4 gives 2 * 4 = 8 more pixels across and down.
    EXPECT_EQ(ringed.x, plain.x + 8);
    EXPECT_EQ(ringed.y, plain.y + 8);

    const Vec2 wrapped = renderer.measureText(style, "Tap the egg to hatch it", 200);
    EXPECT_LE(wrapped.x, 200);
    // Two and a half times the height of one line means the text broke into at least three lines,
    // not two.
    EXPECT_GE(wrapped.y, plain.y * 2.5f);
    TextStyle boxed = style;
    boxed.wrapWidth = 200;
    // The wrap width may come as an argument or from the style, and both must break the text
    // alike.
    EXPECT_EQ(renderer.measureText(boxed, "Tap the egg to hatch it"), wrapped);
    const auto* t = renderer.text(boxed, "Tap the egg to hatch it");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(static_cast<float>(t->height), wrapped.y);
}

TEST_F(TextRenderingTest, EmptyStringsAndZeroSizesAreNothing) {
    EXPECT_EQ(renderer.text(style, ""), nullptr);
    EXPECT_EQ(renderer.measureText(style, ""), Vec2{});
    TextStyle none = style;
    // Size 0 is refused even though the string has a character to draw.
    none.size = 0;
    EXPECT_EQ(renderer.text(none, "x"), nullptr);
}

TEST_F(TextRenderingTest, WithNoFontAnywhereTextIsLoggedAndDrawnAsNothing) {
    mubtest::TempDir empty;
    // The search path is replaced before any text is requested, so no face has been loaded that
    // could still serve these calls.
    renderer.fonts().setSearchDirectories({empty.path()});
    EXPECT_EQ(renderer.text(style, "Coins"), nullptr);
    EXPECT_EQ(renderer.measureText(style, "Coins"), Vec2{});
    renderer.beginFrame(Color::black());
    // The rectangle covers the whole reference screen, so anything drawn would show at the centre
    // pixel read below.
    renderer.drawTexture(renderer.text(style, "Coins"), {-540, -960, 1080, 1920});
    renderer.endFrame();
    EXPECT_EQ(renderer.pixel(54, 96), 0u);
}

TEST_F(TextRenderingTest, FreesStringsNobodyAsksForAnyMore) {
    // A counter that changes every frame makes a new string every frame; only the recent
    // ones may stay.
    for (int frame = 0; frame < 200; ++frame) {
        renderer.beginFrame(Color::black());
        ASSERT_NE(renderer.text(style, std::to_string(frame)), nullptr);
        ASSERT_NE(renderer.text(style, "Coins"), nullptr);
        renderer.endFrame();
    }
    // Each kept frame may hold one counter string of its own, and "Coins", shared by all frames,
    // adds the one. Without freeing there would be 201 strings.
    EXPECT_LE(renderer.cachedTextCount(), OffscreenRenderer::textKeepFrames + 1);
    // One asked for last frame is still the same texture now.
    const auto* kept = renderer.text(style, "199");
    renderer.beginFrame(Color::black());
    // Starting a new frame must not drop a string used just before it, or steady text would be
    // made again each frame.
    EXPECT_EQ(renderer.text(style, "199"), kept);
    renderer.endFrame();
}

}  // namespace
