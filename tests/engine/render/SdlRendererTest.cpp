#include <gtest/gtest.h>

#include <memory>

#include "engine/render/SdlRenderer.hpp"
#include "engine/render/SdlWindow.hpp"

namespace {

using engine::Color;
using engine::Rect;
using engine::SdlRenderer;
using engine::SdlWindow;
using engine::Vec2;

// A real window on SDL's display-less "dummy" video back end, drawn in software, so this runs
// on any machine (the "offscreen" back end would load a GL driver just to draw nothing).
class SdlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SdlWindow::Options options;
        options.videoDriver = "dummy";
        try {
            window = std::make_unique<SdlWindow>(options);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no display-less video here: " << e.what();
        }
        renderer =
            std::make_unique<SdlRenderer>(window->handle(), SdlRenderer::Options{false, true});
    }

    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(SdlRendererTest, FollowsTheWindowSizeEachFrame) {
    renderer->beginFrame(Color::black());
    renderer->drawRect(Rect::referenceScreen(), {1, 0, 0, 1});
    renderer->endFrame();
    EXPECT_FLOAT_EQ(renderer->letterbox().scale, 0.5f);
    EXPECT_EQ(renderer->stats().drawCalls, 1);

    window->resize(1920, 1080);
    renderer->beginFrame(Color::black());
    renderer->endFrame();
    EXPECT_FLOAT_EQ(renderer->letterbox().scale, 0.5625f);
    EXPECT_FLOAT_EQ(renderer->letterbox().offset.x, 656.25f);
}

TEST_F(SdlRendererTest, MapsTheMouseThroughTheLetterbox) {
    window->resize(1920, 1080);
    const Vec2 centre = renderer->windowToReference(960, 540);
    EXPECT_NEAR(centre.x, 0.0f, 1e-3);
    EXPECT_NEAR(centre.y, 0.0f, 1e-3);
    const Vec2 topLeft = renderer->windowToReference(656.25f, 0);
    EXPECT_NEAR(topLeft.x, -540.0f, 1e-3);
    EXPECT_NEAR(topLeft.y, 960.0f, 1e-3);
    // In the side bar: outside the reference screen, so no widget is hit.
    EXPECT_FALSE(Rect::referenceScreen().contains(renderer->windowToReference(10, 540)));
}

TEST_F(SdlRendererTest, DrawsTextAndMadeTexturesInTheWindow) {
    engine::TextStyle style;
    EXPECT_NE(renderer->text(style, "Mub"), nullptr);
    const std::vector<unsigned char> white(4, 255);
    const auto* t = renderer->createTexture("white", 1, 1, white);
    ASSERT_NE(t, nullptr);
    renderer->beginFrame(Color::black());
    renderer->drawTexture(t, {-100, -100, 200, 200});
    renderer->endFrame();
    EXPECT_EQ(renderer->stats().drawCalls, 1);
}

}  // namespace
