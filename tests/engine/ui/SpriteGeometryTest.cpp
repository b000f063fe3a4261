/*
 * Checks the triangles a sprite builds when it is filled, sliced or simple. A test registers a
 * picture with the recording renderer, creates a sprite that refers to it by name, sets its
 * options and builds its geometry. The result is judged by total area, by probe points tested
 * against the triangles and by single vertices. Those vertex checks rely on four vertices per
 * quad, starting at the top left, with the opposite corner at index 2.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Sprite.hpp"
#include "engine/ui/UiGeometry.hpp"
#include "support/RecordingRenderer.hpp"
#include "support/UiFixture.hpp"

namespace mubtest {
namespace {

using engine::FillDirection;
using engine::Rect;
using engine::Vec2;

// Tells whether `p` lies inside one of the triangles or on its edge.
bool covers(const engine::UiGeometry& g, Vec2 p) {
    // Adding 2 to the index, rather than subtracting from the unsigned size, keeps the loop from
    // running on empty geometry.
    for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        const Vec2 a = g.vertices[g.indices[i]].position;
        const Vec2 b = g.vertices[g.indices[i + 1]].position;
        const Vec2 c = g.vertices[g.indices[i + 2]].position;
        // Gives twice the signed area of the triangle u, v, w: positive when w is left of the line
        // from u to v, negative when it is right of it, zero on it.
        const auto side = [](Vec2 u, Vec2 v, Vec2 w) {
            return (v.x - u.x) * (w.y - u.y) - (w.x - u.x) * (v.y - u.y);
        };
        const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        // Matching signs mean the point is on the inner side of all three edges. Both signs are
        // accepted, so the winding of the triangles does not matter.
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
    return false;
}

class SpriteGeometry : public UiFixture {
  protected:
    RecordingRenderer renderer;

    // The name is only a reference: a test must register a picture called "art" with the renderer
    // before building, or the geometry comes out empty.
    engine::Sprite& sprite(Vec2 size) {
        auto& s = widget<engine::Sprite>(root(), "sprite", {0, 0}, size);
        s.setSpriteName("art");
        return s;
    }
    engine::UiGeometry build(engine::Sprite& s) {
        engine::UiGeometry g;
        s.buildGeometry(g, {renderer, engine::Color::white()});
        return g;
    }
};

// `areaShare` is the part of the full sprite that should be covered. The probes say which part it
// is, which the area alone cannot: a left half and a right half are equally large.
struct FillCase {
    FillDirection direction;
    int origin;
    bool clockwise;
    float amount;
    float areaShare;
    std::vector<Vec2> inside;
    std::vector<Vec2> outside;
};

std::string describe(const FillCase& c) {
    // Indexed by the numeric value of the direction, so the order here must follow the enum's.
    static const char* names[] = {"Horizontal", "Vertical", "Radial90", "Radial360"};
    return std::string(names[static_cast<int>(c.direction)]) + " origin " +
           std::to_string(c.origin) + (c.clockwise ? " cw " : " ccw ") + std::to_string(c.amount);
}

// A 100 x 100 sprite centred on the origin; quadrant probes at (+-25, +-25) and edge probes.
const FillCase kFillCases[] = {
    {FillDirection::Horizontal, 0, true, 0.0f, 0.0f, {}, {{0, 0}}},
    {FillDirection::Horizontal, 0, true, 0.5f, 0.5f, {{-25, 0}}, {{25, 0}}},
    {FillDirection::Horizontal, 0, true, 1.0f, 1.0f, {{-45, 0}, {45, 0}}, {}},
    {FillDirection::Horizontal, 1, true, 0.5f, 0.5f, {{25, 0}}, {{-25, 0}}},
    {FillDirection::Vertical, 0, true, 0.0f, 0.0f, {}, {{0, 0}}},
    {FillDirection::Vertical, 0, true, 0.5f, 0.5f, {{0, -25}}, {{0, 25}}},
    {FillDirection::Vertical, 0, true, 1.0f, 1.0f, {{0, -45}, {0, 45}}, {}},
    {FillDirection::Vertical, 1, true, 0.5f, 0.5f, {{0, 25}}, {{0, -25}}},
    {FillDirection::Radial90, 0, true, 0.0f, 0.0f, {}, {{0, 0}}},
    {FillDirection::Radial90, 0, true, 0.5f, 0.5f, {{-40, 40}}, {{40, -40}}},
    {FillDirection::Radial90, 0, false, 0.5f, 0.5f, {{40, -40}}, {{-40, 40}}},
    {FillDirection::Radial90, 2, true, 0.5f, 0.5f, {{40, -40}}, {{-40, 40}}},
    {FillDirection::Radial90, 0, true, 1.0f, 1.0f, {{-40, 40}, {40, -40}, {40, 40}}, {}},
    {FillDirection::Radial360, 0, true, 0.0f, 0.0f, {}, {{0, 0}}},
    {FillDirection::Radial360, 0, true, 0.25f, 0.25f, {{-25, -25}}, {{-25, 25}, {25, -25}}},
    {FillDirection::Radial360, 0, true, 0.5f, 0.5f, {{-25, 0}}, {{25, 0}}},
    {FillDirection::Radial360, 0, false, 0.5f, 0.5f, {{25, 0}}, {{-25, 0}}},
    {FillDirection::Radial360, 1, true, 0.5f, 0.5f, {{0, -25}}, {{0, 25}}},
    {FillDirection::Radial360, 2, true, 0.5f, 0.5f, {{25, 0}}, {{-25, 0}}},
    {FillDirection::Radial360, 3, true, 0.5f, 0.5f, {{0, 25}}, {{0, -25}}},
    {FillDirection::Radial360,
     0,
     true,
     1.0f,
     1.0f,
     {{-25, -25}, {-25, 25}, {25, 25}, {25, -25}},
     {}},
};

TEST_F(SpriteGeometry, FilledSpriteUncoversTheRightPartForEveryDirectionAndAmount) {
    renderer.addTexture("art", 100, 100);
    auto& s = sprite({100, 100});
    s.setType(engine::SpriteType::Filled);
    // One sprite serves all the cases, so each sets all four fill options and nothing carries over
    // from the case before.
    for (const FillCase& c : kFillCases) {
        SCOPED_TRACE(describe(c));
        s.setFillDirection(c.direction);
        s.setFillOrigin(c.origin);
        s.setFillClockwise(c.clockwise);
        s.setFillAmount(c.amount);
        const engine::UiGeometry g = build(s);
        // The full sprite is 100 x 100 = 10000, so a quarter fill should cover 2500, within one
        // square unit.
        EXPECT_NEAR(g.area(), c.areaShare * 10000.0f, 1.0f);
        for (Vec2 p : c.inside)
            EXPECT_TRUE(covers(g, p)) << p.x << "," << p.y;
        for (Vec2 p : c.outside)
            EXPECT_FALSE(covers(g, p)) << p.x << "," << p.y;
        // The uncovered part shows the picture where it lies, never a squeezed copy of it.
        for (const engine::Vertex& v : g.vertices) {
            // A vertex at x = -25 must have u = 0.25 however much is filled. v runs downwards
            // while y runs up, so y = 25 also gives 0.25.
            EXPECT_NEAR(v.uv.x, (v.position.x + 50.0f) / 100.0f, 1e-4f);
            EXPECT_NEAR(v.uv.y, (50.0f - v.position.y) / 100.0f, 1e-4f);
        }
    }
}

TEST_F(SpriteGeometry, FillAmountIsClampedAndTweenable) {
    renderer.addTexture("art", 100, 100);
    auto& s = sprite({100, 100});
    s.setFillAmount(3.0f);
    EXPECT_EQ(s.fillAmount(), 1.0f);
    s.setFillAmount(-1.0f);
    EXPECT_EQ(s.fillAmount(), 0.0f);
    // NaN compares false with both limits, so clamping by comparison alone could let it through;
    // it has to end up as 0.
    s.setFillAmount(std::nanf(""));
    EXPECT_EQ(s.fillAmount(), 0.0f);
}

TEST_F(SpriteGeometry, SlicedSpriteKeepsItsBordersAndStretchesTheMiddle) {
    renderer.addTexture("art", 60, 60, {10, 10, 10, 10});
    auto& s = sprite({200, 100});
    s.setType(engine::SpriteType::Sliced);
    engine::UiGeometry g = build(s);
    // Three columns by three rows make nine quads of two triangles, six indices each.
    ASSERT_EQ(g.indices.size(), 9u * 6u);
    EXPECT_NEAR(g.area(), 20000.0f, 0.5f);
    // First quad: the top-left corner, 10 x 10 units showing the picture's 10 x 10 corner.
    EXPECT_EQ(g.vertices[0].position, (Vec2{-100, 50}));
    EXPECT_EQ(g.vertices[2].position, (Vec2{-90, 40}));
    EXPECT_NEAR(g.vertices[2].uv.x, 10.0f / 60.0f, 1e-6f);
    EXPECT_NEAR(g.vertices[2].uv.y, 10.0f / 60.0f, 1e-6f);
    // Fifth quad: the middle, stretched over what the borders leave.
    const std::size_t mid = 4 * 4;
    EXPECT_EQ(g.vertices[mid].position, (Vec2{-90, 40}));
    EXPECT_EQ(g.vertices[mid + 2].position, (Vec2{90, -40}));
    // The middle ends 10 pixels short of the picture's 60-pixel width, hence 50/60, although on
    // screen it has been stretched to 180 units.
    EXPECT_NEAR(g.vertices[mid + 2].uv.x, 50.0f / 60.0f, 1e-6f);

    s.setFillCenter(false);
    g = build(s);
    EXPECT_EQ(g.indices.size(), 8u * 6u);
    // Dropping the middle removes one quad and its 180 x 80 = 14400 units, leaving 5600 for the
    // frame.
    EXPECT_NEAR(g.area(), 20000.0f - 180.0f * 80.0f, 0.5f);
}

TEST_F(SpriteGeometry, SlicedBordersShrinkWhenTheSpriteIsSmallerThanThem) {
    renderer.addTexture("art", 60, 60, {10, 10, 10, 10});
    // The side borders want 10 + 10 units but only 10 are there, so each shrinks to 5 and the
    // middle column has no width. The height has room, so the top and bottom borders stay at 10.
    auto& s = sprite({10, 100});
    s.setType(engine::SpriteType::Sliced);
    const engine::UiGeometry g = build(s);
    EXPECT_NEAR(g.area(), 1000.0f, 0.5f);
    EXPECT_EQ(g.bounds(), (Rect{-5, -50, 10, 100}));
    // The left column is half as wide but still shows the whole left border of the picture.
    EXPECT_EQ(g.vertices[2].position, (Vec2{0, 40}));
    EXPECT_NEAR(g.vertices[2].uv.x, 10.0f / 60.0f, 1e-6f);
}

TEST_F(SpriteGeometry, SliceBorderSetOnTheSpriteWinsAndFlipsSwapTheBorders) {
    renderer.addTexture("art", 60, 60, {10, 10, 10, 10});
    auto& s = sprite({200, 100});
    s.setType(engine::SpriteType::Sliced);
    // Replaces the picture's own border of 10 on every side; the zeros leave no top or bottom
    // border.
    s.setBorder({20, 0, 5, 0});
    s.setFlip(engine::Flip::Horizontally);
    const engine::UiGeometry g = build(s);
    // Mirrored, the picture's 5-pixel right border is on the left of the screen.
    EXPECT_EQ(g.vertices[1].position, (Vec2{-95, 50}));
    // The flip makes u run backwards from the picture's right edge: 1 at the outer edge, then (60
    // - 5)/60 where the border ends.
    EXPECT_NEAR(g.vertices[0].uv.x, 1.0f, 1e-6f);
    EXPECT_NEAR(g.vertices[1].uv.x, 55.0f / 60.0f, 1e-6f);
    EXPECT_NEAR(g.area(), 20000.0f, 0.5f);
}

TEST_F(SpriteGeometry, SimpleSpriteFlipsAndPicksItsUvRect) {
    renderer.addTexture("art", 100, 100);
    auto& s = sprite({100, 50});
    // Given as corner and size, so the rectangle runs from (0.5, 0) to (1, 0.5).
    s.setUvRect({0.5f, 0.0f, 0.5f, 0.5f});
    engine::UiGeometry g = build(s);
    ASSERT_EQ(g.vertices.size(), 4u);
    EXPECT_EQ(g.vertices[0].uv, (Vec2{0.5f, 0.0f}));
    EXPECT_EQ(g.vertices[2].uv, (Vec2{1.0f, 0.5f}));
    // Flipping both ways swaps opposite corners of the texture rectangle, while the chosen part of
    // the picture stays the same.
    s.setFlip(engine::Flip::Both);
    g = build(s);
    EXPECT_EQ(g.vertices[0].uv, (Vec2{1.0f, 0.5f}));
    EXPECT_EQ(g.vertices[2].uv, (Vec2{0.5f, 0.0f}));
}

TEST_F(SpriteGeometry, MissingPictureDrawsNothing) {
    // No picture is registered in this test, so the name set by the helper finds nothing to draw.
    auto& s = sprite({100, 100});
    EXPECT_TRUE(build(s).empty());
    s.setSpriteName("");
    EXPECT_TRUE(build(s).empty());
}

}  // namespace
}  // namespace mubtest
