/*
 * The renderer's pixels are read once, then either written over the golden, which returns before
 * any comparison, or compared with it. Sizes are checked before pixels because the loop uses one
 * offset into both buffers. Each failed comparison keeps the actual image, but only a pixel
 * mismatch also has a diff to write.
 */
#include "support/Screenshot.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/render/OffscreenRenderer.hpp"
#include "engine/render/PngFile.hpp"

namespace mubtest {

namespace fs = std::filesystem;

::testing::AssertionResult matchesGolden(const engine::OffscreenRenderer& renderer,
                                         const std::string& goldenPath,
                                         ScreenshotTolerance tolerance) {
    engine::PngFile actual;
    actual.width = renderer.width();
    actual.height = renderer.height();
    actual.rgba = renderer.readPixels();

    const fs::path golden = fs::path(MUB_SOURCE_DIR) / "tests" / goldenPath;
    // Only the exact value "1" rewrites goldens; any other value, such as "true", still compares.
    if (const char* update = std::getenv("MUB_UPDATE_GOLDENS");
        update != nullptr && std::string_view(update) == "1") {
        fs::create_directories(golden.parent_path());
        if (!actual.write(golden)) {
            return ::testing::AssertionFailure() << "could not write golden " << golden;
        }
        return ::testing::AssertionSuccess() << "golden " << golden << " rewritten";
    }

    const fs::path outDir = fs::path(MUB_TEST_BIN_DIR) / "screenshots";
    const std::string stem = fs::path(goldenPath).stem().string();
    const fs::path actualPath = outDir / (stem + ".actual.png");
    const fs::path diffPath = outDir / (stem + ".diff.png");
    auto keepActual = [&]() {
        fs::create_directories(outDir);
        actual.write(actualPath);
    };

    engine::PngFile expected;
    std::string error;
    if (!engine::PngFile::read(golden, expected, error)) {
        keepActual();
        return ::testing::AssertionFailure()
               << "no golden: " << error << "; actual image in " << actualPath
               << " (MUB_UPDATE_GOLDENS=1 makes it the golden)";
    }
    if (expected.width != actual.width || expected.height != actual.height) {
        keepActual();
        return ::testing::AssertionFailure()
               << "size " << actual.width << " x " << actual.height << " differs from golden "
               << expected.width << " x " << expected.height << "; actual image in " << actualPath;
    }

    // The diff starts as a copy of the actual image, so the fading below works on what was drawn.
    engine::PngFile diff{actual.width, actual.height, actual.rgba};
    std::size_t differing = 0;
    int worst = 0;
    for (std::size_t i = 0; i < actual.rgba.size(); i += 4) {
        int d = 0;
        // Only red, green and blue are compared; a difference in alpha alone goes unnoticed.
        for (std::size_t c = 0; c < 3; ++c) {
            d = std::max(d, std::abs(int(actual.rgba[i + c]) - int(expected.rgba[i + c])));
        }
        worst = std::max(worst, d);
        unsigned char* p = diff.rgba.data() + i;
        // The limit itself still counts as the same: with a tolerance of 16, a difference of 16
        // passes and 17 does not.
        if (d > tolerance.channel) {
            ++differing;
            p[0] = 255;
            p[1] = 0;
            p[2] = 0;
        } else {
            for (std::size_t c = 0; c < 3; ++c)
                p[c] = static_cast<unsigned char>(p[c] / 4 + 160);
        }
        // Full opacity keeps the marks visible where the drawn image was transparent.
        p[3] = 255;
    }
    const std::size_t total = actual.rgba.size() / 4;
    const double share = static_cast<double>(differing) / static_cast<double>(total);
    // At 540 x 960 there are 518400 pixels, so a share of 0.01 lets 5184 differ. An image without
    // pixels gives 0 / 0, which is not a number, so it fails here.
    if (share <= tolerance.share) return ::testing::AssertionSuccess();
    keepActual();
    diff.write(diffPath);
    return ::testing::AssertionFailure()
           << differing << " of " << total << " pixels (" << share * 100.0 << "%) differ from "
           << golden << " by more than " << tolerance.channel << " (worst " << worst << "); actual "
           << actualPath << ", diff " << diffPath;
}

}  // namespace mubtest
