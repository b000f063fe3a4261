/*
 * Draws small frames whose results can be worked out by hand and reads single pixels back.
 * Together the tests fix the renderer's rules for coordinates, blending, clips, side bars, texture
 * sampling, refused input and saving. A frame is begun, drawn and ended before its pixels or
 * counters are read. Drawing uses reference units with the origin in the centre and y up, while
 * checks use output pixels counted from the top left.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/render/OffscreenRenderer.hpp"
#include "engine/render/PngFile.hpp"
#include "engine/render/Vertex.hpp"
#include "support/TempDir.hpp"

namespace {

using engine::Color;
using engine::OffscreenRenderer;
using engine::Rect;
using engine::Vertex;

// Packed the way pixel() returns them: red in bits 16 to 23, green in 8 to 15, blue in the lowest
// eight, and no alpha.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// 108 x 192 pixels: a tenth of the reference screen, so reference units read as pixels x 10.
class OffscreenRendererTest : public ::testing::Test {
  protected:
    // Pixel x is (x + 540) / 10 and pixel y is (960 - y) / 10: the point (100, -300) lands at (64,
    // 126). gtest builds a new fixture, and so a new renderer, for each test.
    OffscreenRenderer renderer{108, 192};
};

struct PixelCase {
    const char* name;
    int x;
    int y;
    std::uint32_t expected;
};

// Goes on after a mismatch, so one run reports every wrong pixel. The hex value is added because
// gtest prints these numbers in decimal.
void expectPixels(const OffscreenRenderer& r, std::initializer_list<PixelCase> cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(r.pixel(c.x, c.y), c.expected) << c.name << " at (" << c.x << ", " << c.y << ")"
                                                 << std::hex << " got 0x" << r.pixel(c.x, c.y);
    }
}

TEST_F(OffscreenRendererTest, PutsTrianglesWhereReferenceUnitsSayWithYUp) {
    renderer.beginFrame(Color::black());
    // A red square on the upper-left quarter of the screen, a blue one lower right.
    renderer.drawRect({-540, 0, 540, 960}, {1, 0, 0, 1});
    renderer.drawRect({100, -500, 200, 200}, {0, 0, 1, 1});
    // One lone green triangle given without indices, corners taken three at a time.
    const std::array<Vertex, 3> tri{{{{-300, -900}, {}, {0, 1, 0, 1}},
                                     {{-100, -900}, {}, {0, 1, 0, 1}},
                                     {{-300, -700}, {}, {0, 1, 0, 1}}}};
    // The corners land at pixels (24, 186), (44, 186) and (24, 166). Pixel (42, 172) is inside
    // their bounding box but beyond the slanted side, so it tells a triangle from a filled box.
    renderer.drawTriangles(nullptr, tri, {});
    renderer.endFrame();
    expectPixels(renderer, {
                               {"upper left", 10, 10, kRed},
                               {"upper left, near centre", 52, 94, kRed},
                               {"upper right", 80, 10, kBlack},
                               {"lower left", 10, 150, kBlack},
                               {"blue square", 70, 135, kBlue},
                               {"green corner", 26, 184, kGreen},
                               {"beside green hypotenuse", 42, 172, kBlack},
                           });
    EXPECT_EQ(renderer.stats().drawCalls, 3);
    // Two for each rectangle and one for the lone triangle.
    EXPECT_EQ(renderer.stats().triangles, 5);
}

TEST_F(OffscreenRendererTest, BlendsByStraightAlphaAndClearsToOpaque) {
    renderer.beginFrame(Color::white());
    renderer.drawRect(Rect::referenceScreen(), {1, 0, 0, 0.5f});
    renderer.endFrame();
    const std::uint32_t p = renderer.pixel(50, 50);
    EXPECT_EQ(p >> 16, 0xFFu);
    // Half of white's 255 is 127.5, so the tolerance of 1 leaves the rounding open. Red stays full
    // because both colours have it at 255.
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 128, 1);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 128, 1);
}

TEST_F(OffscreenRendererTest, ClipsNestAndRestore) {
    renderer.beginFrame(Color::black());
    renderer.pushClip({-540, 0, 1080, 960});  // the upper half
    renderer.pushClip({0, -960, 540, 1920});  // ... and the right half of that
    renderer.drawRect(Rect::referenceScreen(), {1, 0, 0, 1});
    renderer.popClip();
    // Covers pixels x 0 to 20, y 36 to 56, left of the inner clip, so it appears only once that
    // clip is popped.
    renderer.drawRect({-540, 400, 200, 200}, {0, 1, 0, 1});   // upper half only again
    renderer.drawRect({-540, -600, 200, 200}, {0, 0, 1, 1});  // below it: clipped away
    renderer.popClip();
    renderer.popClip();  // one too many: ignored
    renderer.pushClip({-540, -960, 100, 100});
    renderer.pushClip({400, 800, 100, 100});  // no overlap with the one in force
    // Pixel (2, 190) lies in the first of these two clips; white there would mean the second had
    // not narrowed it.
    renderer.drawRect(Rect::referenceScreen(), Color::white());
    renderer.endFrame();
    expectPixels(renderer, {
                               {"upper right", 90, 20, kRed},
                               {"upper left, red clipped off", 30, 20, kBlack},
                               {"green in the upper half", 5, 40, kGreen},
                               {"blue clipped off", 5, 145, kBlack},
                               {"lower right: the red clip held", 90, 150, kBlack},
                               {"empty clip draws nothing", 2, 190, kBlack},
                           });
}

TEST_F(OffscreenRendererTest, KeepsBarsClearWhenTheOutputIsWide) {
    // Height decides the scale: 192 / 1920 = 0.1, so the screen is 108 pixels wide and each bar is
    // (300 - 108) / 2 = 96. The red rectangle would reach from pixel -50 to 350, so only the
    // renderer's own limit keeps the bars in the clear colour.
    OffscreenRenderer wide(300, 192);
    wide.beginFrame({0, 0, 1, 1});
    // Pages waiting off-screen at x = +-1080 must not show in the bars.
    wide.drawRect({-2000, -2000, 4000, 4000}, {1, 0, 0, 1});
    wide.endFrame();
    expectPixels(wide, {
                           {"left bar", 10, 96, kBlue},
                           {"screen", 150, 96, kRed},
                           {"right bar", 290, 96, kBlue},
                       });
    EXPECT_FLOAT_EQ(wide.letterbox().offset.x, 96.0f);
}

TEST_F(OffscreenRendererTest, DrawsTexturesStretchedTintedAndByPart) {
    // Left pixel red, right pixel blue.
    const std::vector<unsigned char> rgba{255, 0, 0, 255, 0, 0, 255, 255};
    const auto* tex = renderer.createTexture("two", 2, 1, rgba);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width, 2);
    EXPECT_EQ(tex->height, 1);
    renderer.beginFrame(Color::black());
    // The pixels checked lie near the outer ends, away from the middle where scaling may mix the
    // two colours.
    renderer.drawTexture(tex, {-540, 480, 1080, 480});
    // The last argument picks a part of the texture in 0 to 1 units, here its right half. Pixel 5
    // falls at about u = 0.525, between the texel centres 0.25 and 0.75, so pure blue there means
    // the red texel outside the part is not mixed in.
    renderer.drawTexture(tex, {-540, 0, 1080, 480}, Color::white(), {0.5f, 0, 0.5f, 1});
    const std::vector<unsigned char> white(4, 255);
    renderer.drawTexture(renderer.createTexture("white", 1, 1, white), {-540, -960, 1080, 480},
                         {0, 1, 0, 1});
    renderer.endFrame();
    expectPixels(renderer, {
                               {"left of the stretched pair", 5, 24, kRed},
                               {"right of the stretched pair", 102, 24, kBlue},
                               {"only the right texel", 5, 72, kBlue},
                               {"white tinted green", 50, 170, kGreen},
                           });
}

TEST_F(OffscreenRendererTest, ScaledEdgesOfShapesGetNoDarkFringe) {
    // A red 2 x 2 block inside a clear 4 x 4 picture, blown up over white: every blended edge
    // pixel must lie between red and white, never darker.
    std::vector<unsigned char> rgba(4 * 4 * 4, 0);
    // The pixels around the block stay black with alpha 0. Filtering colour and alpha separately
    // would pull that black into the edges.
    for (int y = 1; y < 3; ++y) {
        for (int x = 1; x < 3; ++x) {
            unsigned char* p = rgba.data() + (y * 4 + x) * 4;
            p[0] = 255;
            p[3] = 255;
        }
    }
    renderer.beginFrame(Color::white());
    renderer.drawTexture(renderer.createTexture("block", 4, 4, rgba), Rect::referenceScreen());
    renderer.endFrame();
    int darkened = 0;
    for (int y = 0; y < renderer.height(); ++y) {
        for (int x = 0; x < renderer.width(); ++x) {
            // Red and white both have a full red channel, so a lower value can only come from the
            // black of the clear pixels.
            if ((renderer.pixel(x, y) >> 16) < 0xFF) ++darkened;
        }
    }
    EXPECT_EQ(darkened, 0);
    // Guards the count above, which an all-white frame would also pass.
    EXPECT_EQ(renderer.pixel(54, 96), kRed);
}

TEST_F(OffscreenRendererTest, RefusesBadInputWithoutDrawing) {
    // 2 x 2 pixels need 16 bytes; this is one short.
    EXPECT_EQ(renderer.createTexture("short", 2, 2, std::vector<unsigned char>(15)), nullptr);
    EXPECT_EQ(renderer.createTexture("none", 0, 0, {}), nullptr);

    renderer.drawRect(Rect::referenceScreen(), {1, 0, 0, 1});  // outside a frame: ignored
    renderer.beginFrame(Color::black());
    const std::array<Vertex, 3> tri{{{{-540, -960}, {}, {1, 1, 1, 1}},
                                     {{540, -960}, {}, {1, 1, 1, 1}},
                                     {{0, 960}, {}, {1, 1, 1, 1}}}};
    const std::array<int, 6> badIndices{0, 1, 2, 0, 2, 3};  // 3 is past the end
    // The first triangle is valid, yet nothing of it may appear: one bad index refuses the whole
    // call.
    renderer.drawTriangles(nullptr, tri, badIndices);
    const std::array<int, 3> negative{0, -1, 2};
    renderer.drawTriangles(nullptr, tri, negative);
    const std::array<int, 2> partial{0, 1};  // not a whole triangle
    renderer.drawTriangles(nullptr, tri, partial);
    renderer.endFrame();
    // This pixel lies inside the triangle, so a call that was drawn after all would turn it white.
    EXPECT_EQ(renderer.pixel(54, 150), kBlack);
    EXPECT_EQ(renderer.stats().drawCalls, 0);
}

// Has its own suite name because gtest does not let TEST and TEST_F share one.
TEST(OffscreenRendererSizeTest, DefaultsToHalfTheReferenceScreenAndRefusesNoSize) {
    OffscreenRenderer r;
    EXPECT_EQ(r.width(), 540);
    EXPECT_EQ(r.height(), 960);
    EXPECT_FLOAT_EQ(r.letterbox().scale, 0.5f);
    // One side of zero is enough to be refused.
    EXPECT_THROW(OffscreenRenderer(0, 10), std::runtime_error);
}

TEST_F(OffscreenRendererTest, SavesOpaquePngsThatReadBackAsDrawn) {
    renderer.beginFrame({0.2f, 0.4f, 0.6f, 1});
    // A see-through rectangle over half the frame puts alpha to the test: the saved pixels must
    // still be opaque.
    renderer.drawRect({-540, -960, 540, 960}, {1, 1, 0, 0.75f});
    renderer.endFrame();
    mubtest::TempDir dir;
    const auto path = dir.path() / "save.png";
    ASSERT_TRUE(renderer.savePng(path));
    engine::PngFile back;
    std::string error;
    ASSERT_TRUE(engine::PngFile::read(path, back, error)) << error;
    ASSERT_EQ(back.width, 108);
    ASSERT_EQ(back.height, 192);
    // Compared byte for byte, so the channel and row order of readPixels must match what the PNG
    // reader returns.
    EXPECT_EQ(back.rgba, renderer.readPixels());
    for (std::size_t i = 3; i < back.rgba.size(); i += 4)
        ASSERT_EQ(back.rgba[i], 255) << i;

    // A save that cannot be written reports false instead of throwing.
    EXPECT_FALSE(renderer.savePng("/nonexistent-folder/x.png"));
}

}  // namespace
