/*
 * Checks TextureAsset::bleedClearEdges against a slow reference that applies the same rule in the
 * most direct way. Random RGBA pictures go through both, and the buffers must match byte for byte,
 * so rounding and untouched pixels count too. The engine call changes its argument in place, so
 * the expected picture has to be computed before it.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <vector>

#include "engine/render/TextureAsset.hpp"

namespace {

// The plain rule, pixel by pixel against an untouched copy: a clear pixel takes the average
// colour of the visible pixels among its eight neighbours.
std::vector<unsigned char> bledByTheRule(const std::vector<unsigned char>& source, int w, int h) {
    std::vector<unsigned char> out = source;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = out.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            if (p[3] != 0) continue;
            unsigned sum[3] = {0, 0, 0};
            unsigned count = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const unsigned char* q =
                        source.data() + (static_cast<std::size_t>(ny) * w + nx) * 4;
                    // The middle pixel (dx and dy both 0) needs no test of its own: it is clear,
                    // so it drops out here.
                    if (q[3] == 0) continue;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += q[c];
                    ++count;
                }
            }
            // With no visible neighbour the pixel keeps its old colour bytes, and the division
            // below never meets a zero.
            if (count == 0) continue;
            // Whole-number division rounds down: reds of 10 and 15 give 12. Alpha stays 0, so the
            // pixel remains invisible.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<unsigned char>(sum[c] / count);
        }
    }
    return out;
}

// Sizes include single rows and columns, where every neighbour test meets an edge.
TEST(BleedClearEdges, GivesWhatThePlainRuleGivesOnPicturesOfEveryShape) {
    std::mt19937 random(7);
    const int sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {17, 5}, {31, 23}, {64, 64}};
    for (const auto& size : sizes) {
        const int w = size[0];
        const int h = size[1];
        for (int clearShare : {20, 60, 95}) {
            std::vector<unsigned char> picture(static_cast<std::size_t>(w) * h * 4);
            for (std::size_t i = 0; i < picture.size(); i += 4) {
                for (int c = 0; c < 3; ++c)
                    picture[i + c] = static_cast<unsigned char>(random() % 256);
                const bool clear = static_cast<int>(random() % 100) < clearShare;
                // Visible alpha runs from 1 to 255; even a pixel at alpha 1 counts fully in the
                // average.
                picture[i + 3] = clear ? 0 : static_cast<unsigned char>(1 + random() % 255);
            }
            const std::vector<unsigned char> expected = bledByTheRule(picture, w, h);
            engine::TextureAsset::bleedClearEdges(picture, w, h);
            EXPECT_EQ(picture, expected) << w << "x" << h << ", " << clearShare << "% clear";
        }
    }
}

}  // namespace
