/*
 * Draws two fixed scenes, one of shapes and one of text, compares them with stored golden
 * pictures, and checks that drawing them again gives identical results. Each scene function opens
 * and closes its own frame on the renderer it is given, so a test picks the output size, calls it
 * and then reads the pixels. The goldens record these exact colours, positions and strings, so a
 * visible change to a scene needs new goldens.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/render/OffscreenRenderer.hpp"
#include "support/Screenshot.hpp"
#include "support/TempDir.hpp"

namespace {

using engine::Color;
using engine::OffscreenRenderer;
using engine::Rect;
using engine::Renderer;
using engine::TextAlign;
using engine::TextStyle;
using engine::Vec2;
using engine::Vertex;

// Shapes a widget toolkit actually sends: a gradient triangle, see-through rectangles over each
// other, a round badge as a triangle fan, a tinted checkerboard, all inside nested clips.
void drawShapes(Renderer& r) {
    r.beginFrame({0.16f, 0.1f, 0.28f, 1});
    const std::vector<Vertex> gradient{{{-500, 900}, {}, {1, 0, 0, 1}},
                                       {{500, 900}, {}, {0, 1, 0, 1}},
                                       {{0, 200}, {}, {0, 0, 1, 1}}};
    r.drawTriangles(nullptr, gradient, {});

    // The order matters where the two overlap (x -200 to 20, y -100 to 20): the blue one at half
    // alpha blends over the yellow.
    r.drawRect({-480, -100, 500, 260}, {1, 0.8f, 0.1f, 0.8f});
    r.drawRect({-200, -240, 500, 260}, {0.2f, 0.6f, 1, 0.5f});

    std::vector<Vertex> fan{{{300, -500}, {}, Color::white()}};
    std::vector<int> indices;
    constexpr int kSegments = 32;
    for (int i = 0; i <= kSegments; ++i) {
        const float a = static_cast<float>(i) / kSegments * 6.2831853f;
        fan.push_back(
            {{300 + 180 * std::cos(a), -500 + 180 * std::sin(a)}, {}, {1, 0.3f, 0.6f, 1}});
        // Vertex 0 is the centre and rim point i is vertex i + 1, so i = 1 gives triangle 0, 1, 2.
        // The loop runs to 32 inclusive: the last rim point falls on the first again and closes
        // the circle with 32 triangles.
        if (i > 0) indices.insert(indices.end(), {0, i, i + 1});
    }
    r.drawTriangles(nullptr, fan, indices);

    std::vector<unsigned char> checker;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const unsigned char v = (x + y) % 2 == 0 ? 255 : 60;
            checker.insert(checker.end(), {v, v, v, 255});
        }
    }
    const auto* tex = r.createTexture("checker", 8, 8, checker);
    // Nested clips intersect: x -540 to 0 with x -440 to 360, and y -960 to -260 with y -860 to
    // -460, leave x -440 to 0, y -860 to -460. The checkerboard reaches past that on all four
    // sides.
    r.pushClip({-540, -960, 540, 700});
    r.pushClip({-440, -860, 800, 400});
    r.drawTexture(tex, {-500, -900, 600, 600}, {0.6f, 1, 0.6f, 1});
    r.popClip();
    // Lies just inside the top of the outer clip, above the inner one, so it shows only if the pop
    // brought the outer clip back.
    r.drawRect({-540, -300, 540, 40}, {1, 1, 1, 1});
    r.popClip();
    r.endFrame();
}

// Labels as the HUD and dialogs use them: plain, bold with an outline, a wrapped paragraph in
// each alignment, the fallback face and a script our face lacks.
void drawTexts(Renderer& r) {
    r.beginFrame({0.43f, 0.76f, 1, 1});
    auto label = [&r](const TextStyle& style, std::string_view text, Vec2 centre) {
        const auto* t = r.text(style, text);
        // A text without a texture is skipped here and shows up as a gap against the golden.
        if (t == nullptr) return;
        const Vec2 size{static_cast<float>(t->width), static_cast<float>(t->height)};
        r.drawTexture(t, Rect::fromCenter(centre, size));
    };
    TextStyle plain;
    plain.size = 96;
    label(plain, "12.5K coins", {0, 780});

    TextStyle title;
    title.size = 120;
    title.bold = true;
    title.color = {1, 0.85f, 0.2f, 1};
    title.outlineWidth = 10;
    title.outlineColor = {0.24f, 0.14f, 0.39f, 1};
    label(title, "Merge!", {0, 560});

    TextStyle para;
    para.size = 64;
    para.color = {0.2f, 0.1f, 0.3f, 1};
    para.wrapWidth = 900;
    const TextAlign aligns[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
    float y = 260;
    for (TextAlign align : aligns) {
        para.align = align;
        // The backing is as wide as the wrap width and has the same centre, so each alignment can
        // be judged against its edges. The three blocks sit at y = 260, 0 and -260.
        r.drawRect(Rect::fromCenter({0, y}, {900, 150}), {1, 1, 1, 0.35f});
        label(para, "Two of a kind become one of the next kind", {0, y});
        y -= 260;
    }

    TextStyle dejavu = plain;
    dejavu.font = "DejaVu Sans";
    dejavu.size = 72;
    label(dejavu, "DejaVu Sans 0123", {0, -560});
    label(plain, "Привет, Mub!", {0, -760});
    r.endFrame();
}

TEST(GoldenFrameTest, ShapesMatchTheirGolden) {
    OffscreenRenderer r(216, 384);
    drawShapes(r);
    EXPECT_TRUE(mubtest::matchesGolden(r, "engine/render/golden/shapes.png"));
}

TEST(GoldenFrameTest, TextsMatchTheirGolden) {
    OffscreenRenderer r(270, 480);
    drawTexts(r);
    // Glyph edges move by a shade between font library versions; shapes and colours may not.
    EXPECT_TRUE(mubtest::matchesGolden(r, "engine/render/golden/texts.png", {24, 0.03}));
}

// An unreadable file gives an empty string, and two of those would compare equal, so the caller
// first asserts that the save worked.
std::string bytesOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(GoldenFrameTest, TheSameFrameGivesTheSameBytes) {
    mubtest::TempDir dir;
    std::vector<std::string> files;
    for (int run = 0; run < 2; ++run) {
        // A new renderer for each run, so nothing cached carries over and the two files come from
        // independent drawings.
        OffscreenRenderer r(216, 384);
        drawShapes(r);
        // Begins a frame of its own, which clears the shapes, so the pixels compared and saved are
        // those of the text scene.
        drawTexts(r);
        const auto first = r.readPixels();
        drawTexts(r);  // again on the same renderer: the text now comes from the cache
        EXPECT_EQ(r.readPixels(), first);
        const auto path = dir.path() / ("same-" + std::to_string(run) + ".png");
        ASSERT_TRUE(r.savePng(path));
        files.push_back(bytesOf(path));
    }
    EXPECT_EQ(files[0], files[1]);
}

}  // namespace
