#include <gtest/gtest.h>

#include "engine/render/Letterbox.hpp"

namespace {

using engine::Letterbox;
using engine::Rect;
using engine::Vec2;

struct FitCase {
    const char* name;
    int width;
    int height;
    float scale;
    Vec2 offset;
};

// Tall, wide and exact outputs: the reference screen is as large as fits and centred.
TEST(LetterboxTest, FitsTheReferenceScreenCentredInAnyOutput) {
    const FitCase cases[] = {
        {"exact half", 540, 960, 0.5f, {0.0f, 0.0f}},
        {"reference", 1080, 1920, 1.0f, {0.0f, 0.0f}},
        {"wide window: bars left and right", 1920, 1080, 0.5625f, {656.25f, 0.0f}},
        {"tall phone: bars top and bottom", 1080, 2400, 1.0f, {0.0f, 240.0f}},
        {"minimised", 0, 0, 0.0f, {0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Letterbox box = Letterbox::fit(c.width, c.height);
        EXPECT_FLOAT_EQ(box.scale, c.scale);
        EXPECT_FLOAT_EQ(box.offset.x, c.offset.x);
        EXPECT_FLOAT_EQ(box.offset.y, c.offset.y);
    }
}

TEST(LetterboxTest, MapsCornersAndCentreWithYUp) {
    const Letterbox box = Letterbox::fit(1920, 1080);
    const Vec2 centre = box.toOutput({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(centre.x, 960.0f);
    EXPECT_FLOAT_EQ(centre.y, 540.0f);
    const Vec2 topLeft = box.toOutput({-540.0f, 960.0f});
    EXPECT_FLOAT_EQ(topLeft.x, 656.25f);
    EXPECT_FLOAT_EQ(topLeft.y, 0.0f);
    const Vec2 bottomRight = box.toOutput({540.0f, -960.0f});
    EXPECT_FLOAT_EQ(bottomRight.x, 1263.75f);
    EXPECT_FLOAT_EQ(bottomRight.y, 1080.0f);
}

TEST(LetterboxTest, ReferenceAndOutputRoundTrip) {
    const Letterbox box = Letterbox::fit(1366, 768);
    for (const Vec2 p : {Vec2{0, 0}, Vec2{-540, 960}, Vec2{123.5f, -777.25f}}) {
        const Vec2 back = box.toReference(box.toOutput(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
    // A click in the side bar is outside the reference screen, so it hits no widget.
    EXPECT_FALSE(Rect::referenceScreen().contains(box.toReference({5.0f, 400.0f})));
    // A minimised window maps every click to the centre instead of dividing by zero.
    EXPECT_EQ(Letterbox::fit(0, 0).toReference({10.0f, 10.0f}), (Vec2{0.0f, 0.0f}));
}

TEST(LetterboxTest, RectsIntersectAndContainHalfOpen) {
    const Rect a{0, 0, 10, 10};
    EXPECT_EQ(Rect::intersect(a, {5, 5, 10, 10}), (Rect{5, 5, 5, 5}));
    EXPECT_TRUE(Rect::intersect(a, {20, 20, 5, 5}).empty());
    EXPECT_TRUE(Rect::intersect(a, {10, 0, 5, 5}).empty());  // sharing an edge is no overlap
    EXPECT_TRUE(a.contains({0, 0}));
    EXPECT_FALSE(a.contains({10, 5}));
    EXPECT_EQ(Rect::fromCorners({4, 1}, {-2, 3}), (Rect{-2, 1, 6, 2}));
    EXPECT_EQ(Rect::fromCenter({0, 0}, {4, 2}), (Rect{-2, -1, 4, 2}));
}

}  // namespace
