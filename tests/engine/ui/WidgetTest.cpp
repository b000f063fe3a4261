/*
 * Builds small widget trees through the shared UI fixture and checks the numbers that come out:
 * rectangles, owning panels, tweened values, natural sizes and depth shifts. Each case makes its
 * own roots and widgets. Tweens move when the case runs frames, so values are read after a counted
 * number of them. The picture-size case depends on its order: nobody knows the picture, then a
 * size source answers, then a renderer supplies a texture.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenShortcuts.hpp"
#include "engine/ui/Depth.hpp"
#include "engine/ui/RawTexture.hpp"
#include "engine/ui/Sprite.hpp"
#include "support/RecordingRenderer.hpp"
#include "support/UiFixture.hpp"

namespace mubtest {
namespace {

using engine::Rect;
using engine::Vec2;

class WidgetTest : public UiFixture {};

TEST_F(WidgetTest, RectFollowsPivotScaleAndNeverHasANegativeSize) {
    auto& w = widget(root(), "w", {100, 100}, {200, 100});
    // The pivot starts at the centre, so half the size lies on either side of zero; the position
    // (100, 100) plays no part in the local rectangle.
    EXPECT_EQ(w.localRect(), (Rect{-100, -50, 200, 100}));
    w.setPivot({0, 1});
    // With the pivot at the top left, x runs from 100 to 300 and y from 100 - 100 = 0 up to 100.
    EXPECT_EQ(w.worldRect(), (Rect{100, 0, 200, 100}));
    w.gameObject().setLocalScale({-1, 1, 1});  // mirrored: the rectangle still has a size
    // Mirroring turns the widget about its pivot at x = 100, so it now covers -100 to 100.
    EXPECT_EQ(w.worldRect(), (Rect{-100, 0, 200, 100}));
    w.setSize({-5, 10});
    EXPECT_EQ(w.size(), (Vec2{0, 10}));
}

TEST_F(WidgetTest, FindsTheNearestEnabledPanelUpTheParents) {
    auto& outer = root("outer");
    auto& p1 = panel(outer);
    auto& inner = child(outer, "inner");
    auto& p2 = panel(inner);
    auto& w = widget(inner, "w", {0, 0}, {10, 10});
    EXPECT_EQ(w.panel(), &p2);
    EXPECT_EQ(p2.parentPanel(), &p1);
    // A disabled panel is passed over and the search goes on upwards, from inner to outer.
    p2.setEnabled(false);
    EXPECT_EQ(w.panel(), &p1);
    w.gameObject().setParent(nullptr);
    EXPECT_EQ(w.panel(), nullptr);
}

TEST_F(WidgetTest, TweensFadeTintAndFillWidgetsAndPanels) {
    auto& w = widget<engine::Sprite>(root(), "w", {0, 0}, {10, 10});
    auto& p = panel(w.gameObject());
    w.setFillAmount(0.0f);
    engine::tween::fadeTo(static_cast<engine::AlphaTarget&>(w), 0.0f, 1.0);
    // Both this tween and the fade above end at alpha 0, so the final colour is the same whichever
    // writes last.
    engine::tween::colorTo(w, {0, 0, 1, 0}, 1.0);
    engine::tween::fillTo(w, 1.0f, 1.0).setEase(engine::Ease::Linear);
    engine::tween::fadeTo(static_cast<engine::AlphaTarget&>(p), 0.5f, 1.0)
        .setEase(engine::Ease::Linear);
    // About half of the one second: fill goes 0 to 0.5, panel alpha 1 to 0.75.
    frames(30);
    EXPECT_NEAR(w.fillAmount(), 0.5f, 0.02f);
    EXPECT_NEAR(p.alpha(), 0.75f, 0.02f);
    frames(31);
    EXPECT_FLOAT_EQ(w.fillAmount(), 1.0f);
    EXPECT_EQ(w.color(), (engine::Color{0, 0, 1, 0}));
    EXPECT_FLOAT_EQ(p.alpha(), 0.5f);
}

TEST_F(WidgetTest, PixelPerfectTakesTheSizeOfThePictureWhenItIsKnown) {
    auto& s = widget<engine::Sprite>(root(), "s", {0, 0}, {10, 10});
    s.setSpriteName("Icon");
    EXPECT_FALSE(s.makePixelPerfect());  // headless and nobody knows the picture
    EXPECT_EQ(s.size(), (Vec2{10, 10}));
    ui.setTextureSizeSource([](const std::string& address) -> std::optional<Vec2> {
        if (address == "Icon") return Vec2{300, 150};
        return std::nullopt;
    });
    EXPECT_TRUE(s.makePixelPerfect());
    EXPECT_EQ(s.size(), (Vec2{300, 150}));
    // Half of the picture's width is used, so the natural width becomes 300 * 0.5 = 150.
    s.setUvRect({0, 0, 0.5f, 1});
    EXPECT_TRUE(s.makePixelPerfect());
    EXPECT_EQ(s.size(), (Vec2{150, 150}));

    RecordingRenderer renderer;
    renderer.addTexture("Photo", 64, 32);
    ui.setRenderer(&renderer);
    auto& t = widget<engine::RawTexture>(root(), "t", {0, 0}, {10, 10});
    t.setTextureName("Photo");
    EXPECT_TRUE(t.makePixelPerfect());
    EXPECT_EQ(t.size(), (Vec2{64, 32}));
    frames();
    ASSERT_EQ(renderer.draws().size(), 1u);
    EXPECT_EQ(renderer.draws()[0].texture, "Photo");
}

TEST_F(WidgetTest, BringForwardLiftsAnObjectAboveEveryOtherWidgetOfItsPanel) {
    auto& p = root("page");
    panel(p);
    widget(p, "floor", {0, 0}, {10, 10}, 10);
    auto& card = child(p, "card");
    auto& a = widget(card, "a", {0, 0}, {10, 10}, 2);
    auto& b = widget(card, "b", {0, 0}, {10, 10}, 3);
    auto& c = widget(card, "c", {0, 0}, {10, 10}, 5);
    c.gameObject().setActive(false);  // hidden widgets move along, keeping their place
    widget(root("elsewhere"), "other panel's", {0, 0}, {10, 10}, 99);
    // The highest other widget of the panel is at 10 and the card's lowest at 2, so the shift is
    // 10 + 1 - 2 = 9. The 99 belongs to another panel and does not count.
    EXPECT_EQ(engine::bringForward(card), 9);
    EXPECT_EQ(a.depth(), 11);
    EXPECT_EQ(b.depth(), 12);
    EXPECT_EQ(c.depth(), 14);
    EXPECT_EQ(engine::bringForward(card), 0);  // already on top
    engine::adjustDepth(card, -1);
    EXPECT_EQ(a.depth(), 10);
}

TEST_F(WidgetTest, BringForwardOfAnObjectWithItsOwnPanelRaisesThePanel) {
    auto& screen = root("screen");
    panel(screen, 0);
    auto& dialogA = child(screen, "a");
    auto& pa = panel(dialogA, 3);
    auto& dialogB = child(screen, "b");
    auto& pb = panel(dialogB, 7);
    // Panels are compared with panels here: 7 + 1 - 3 = 5.
    EXPECT_EQ(engine::bringForward(dialogA), 5);
    EXPECT_EQ(pa.depth(), 8);
    EXPECT_EQ(pb.depth(), 7);
}

}  // namespace
}  // namespace mubtest
