#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/OffscreenRenderer.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RawTexture.hpp"
#include "support/UiFixture.hpp"

namespace mubtest {
namespace {

using engine::Vec2;

// The toolkit drawing through the real offscreen renderer: 540 x 960 pixels, half a pixel per
// reference unit, so reference point (x, y) lands on pixel (270 + x / 2, 480 - y / 2).
class OffscreenDraw : public UiFixture {
  protected:
    engine::OffscreenRenderer renderer;

    void SetUp() override { ui.setRenderer(&renderer); }
    void TearDown() override { ui.setRenderer(nullptr); }

    // Makes a 2 x 2 image of one colour. (Not 1 x 1: SDL's software renderer drops a one-pixel
    // image stretched far past a clip, which real art never is.)
    const engine::Texture* solid(const char* name, unsigned char r, unsigned char g,
                                 unsigned char b) {
        std::vector<unsigned char> px;
        for (int i = 0; i < 4; ++i)
            px.insert(px.end(), {r, g, b, 255});
        return renderer.createTexture(name, 2, 2, px);
    }
    engine::RawTexture& picture(engine::SceneObject& parent, const engine::Texture* t, Vec2 at,
                                Vec2 size, int depth = 0) {
        auto& w = widget<engine::RawTexture>(parent, "picture", at, size, depth);
        w.setTexture(t);
        return w;
    }
    std::uint32_t at(Vec2 p) const {
        return renderer.pixel(static_cast<int>(270 + p.x / 2), static_cast<int>(480 - p.y / 2));
    }
};

TEST_F(OffscreenDraw, PanelsClipsDepthsAndAlphaShowOnTheImage) {
    const auto* red = solid("red", 255, 0, 0);
    const auto* green = solid("green", 0, 255, 0);
    const auto* blue = solid("blue", 0, 0, 255);

    auto& back = root("back");
    panel(back, 0);
    picture(back, red, {0, 0}, {1080, 1920});

    auto& window = root("window");
    panel(window, 1).setClipRect({0, 0}, {400, 400});
    picture(window, green, {0, 0}, {1000, 1000});
    picture(window, blue, {100, 100}, {100, 100}, 1);
    picture(window, red, {100, 100}, {50, 50}, 0);  // under the blue one: hidden

    auto& faded = root("faded");
    panel(faded, 2).setAlpha(0.5f);
    picture(faded, blue, {-400, 700}, {200, 200});

    frames();
    EXPECT_EQ(at({0, 0}), 0x00FF00u);
    EXPECT_EQ(at({180, -180}), 0x00FF00u);
    EXPECT_EQ(at({260, 0}), 0xFF0000u);  // outside the window's clip
    EXPECT_EQ(at({100, 100}), 0x0000FFu);
    const std::uint32_t mixed = at({-400, 700});
    EXPECT_NEAR(static_cast<int>(mixed >> 16), 128, 2);
    EXPECT_EQ((mixed >> 8) & 0xFF, 0u);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 128, 2);
}

TEST_F(OffscreenDraw, LabelsDrawTheirTextInsideTheirBox) {
    auto& l = widget<engine::Label>(root(), "label", {0, -600}, {600, 120});
    l.setText("Mub 12.5K");
    l.setFontSize(80);
    l.setColor({1, 1, 0, 1});
    frames();
    int lit = 0;
    int stray = 0;
    for (int y = 0; y < renderer.height(); ++y) {
        for (int x = 0; x < renderer.width(); ++x) {
            if (renderer.pixel(x, y) == 0) continue;
            // The label's box is x -300..300, y -660..-540 in reference units.
            const bool inside = x >= 120 && x < 420 && y >= 750 && y < 810;
            (inside ? lit : stray) += 1;
        }
    }
    EXPECT_GT(lit, 200);
    EXPECT_EQ(stray, 0);
}

}  // namespace
}  // namespace mubtest
