#pragma once

// Compares what an OffscreenRenderer drew against a golden PNG committed under tests/.
//
//   EXPECT_TRUE(mubtest::matchesGolden(renderer, "engine/render/golden/clips.png"));
//
// A pixel differs when any channel is off by more than `channel`; the picture matches when
// no more than `share` of its pixels differ (fonts and filtering may move an edge by a shade
// between library versions; a wrong colour or a missing shape moves far more). On a
// mismatch the actual image and a diff (differing pixels red over a faded copy) are written
// to <build>/screenshots/<golden name>.actual.png and .diff.png, and the message says where.
// To make or refresh goldens, run the tests with MUB_UPDATE_GOLDENS=1: each compared image
// is written over its golden and the check passes; review the new PNGs before committing.

#include <gtest/gtest.h>

#include <string>

namespace engine {
class OffscreenRenderer;
}

namespace mubtest {

struct ScreenshotTolerance {
    int channel = 16;     // largest per-channel difference, 0..255, still counted the same
    double share = 0.01;  // largest share of differing pixels, 0..1
};

// Returns success when the renderer's image matches the golden at `goldenPath` (relative
// to the tests folder of the source tree); a failure says why and where the images went.
::testing::AssertionResult matchesGolden(const engine::OffscreenRenderer& renderer,
                                         const std::string& goldenPath,
                                         ScreenshotTolerance tolerance = {});

}  // namespace mubtest
