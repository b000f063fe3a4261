#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/OffscreenRenderer.hpp"
#include "support/Screenshot.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::OffscreenRenderer;
using engine::Rect;

// The comparison the golden tests stand on: it must fail on a real change, pass on a shade,
// and leave the images a person needs to see why.
TEST(ScreenshotHelperTest, PassesWithinToleranceFailsBeyondItAndKeepsTheImages) {
    mubtest::TempDir dir;
    const fs::path golden = dir.path() / "helper-golden.png";
    OffscreenRenderer r(108, 192);
    r.beginFrame({0.5f, 0.5f, 0.5f, 1});
    r.endFrame();
    ASSERT_TRUE(r.savePng(golden));
    // matchesGolden takes paths below tests/; an absolute path is used as it is.
    EXPECT_TRUE(mubtest::matchesGolden(r, golden.string()));

    r.beginFrame({0.52f, 0.5f, 0.5f, 1});  // a shade off everywhere
    r.endFrame();
    EXPECT_TRUE(mubtest::matchesGolden(r, golden.string()));

    r.beginFrame({0.5f, 0.5f, 0.5f, 1});
    r.drawRect({-540, -960, 30, 30}, {1, 0, 0, 1});  // a few pixels: under 1 %
    r.endFrame();
    EXPECT_TRUE(mubtest::matchesGolden(r, golden.string()));

    r.beginFrame({0.5f, 0.5f, 0.5f, 1});
    r.drawRect({-540, -960, 540, 960}, {1, 0, 0, 1});  // a quarter of the picture
    r.endFrame();
    const auto out = fs::path(MUB_TEST_BIN_DIR) / "screenshots";
    fs::remove(out / "helper-golden.actual.png");
    fs::remove(out / "helper-golden.diff.png");
    const auto result = mubtest::matchesGolden(r, golden.string());
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("differ"), std::string::npos) << result.message();
    EXPECT_TRUE(fs::exists(out / "helper-golden.actual.png"));
    EXPECT_TRUE(fs::exists(out / "helper-golden.diff.png"));

    OffscreenRenderer other(54, 96);
    EXPECT_FALSE(mubtest::matchesGolden(other, golden.string()));
    EXPECT_FALSE(mubtest::matchesGolden(r, (dir.path() / "none.png").string()));
}

TEST(ScreenshotHelperTest, UpdateModeRewritesTheGolden) {
    mubtest::TempDir dir;
    const fs::path golden = dir.path() / "fresh.png";
    OffscreenRenderer r(54, 96);
    r.beginFrame({0, 0.5f, 1, 1});
    r.drawRect(Rect::referenceScreen(), Color::white().withAlpha(0.25f));
    r.endFrame();
    ::setenv("MUB_UPDATE_GOLDENS", "1", 1);
    const bool written = mubtest::matchesGolden(r, golden.string());
    ::unsetenv("MUB_UPDATE_GOLDENS");
    EXPECT_TRUE(written);
    EXPECT_TRUE(fs::exists(golden));
    EXPECT_TRUE(mubtest::matchesGolden(r, golden.string(), {0, 0.0}));
}

}  // namespace
