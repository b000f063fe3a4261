/*
 * Turns the bytes of a picture file into a tightly packed block of RGBA pixels that stays in
 * memory. decode() is the way in: SDL_image reads the bytes, the result is converted to one
 * layout, the slice border is checked against the real size, and the rows are copied out.
 * bleedClearEdges() then works on that copy, before the constructor takes it over. Failures leave
 * decode() as std::runtime_error, and the SDL surfaces are freed by their unique_ptr deleters on
 * those paths too.
 */
#include "engine/render/TextureAsset.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace engine {

// `rgba` must hold exactly width x height x 4 bytes; decode() sizes its vector that way.
TextureAsset::TextureAsset(int width, int height, std::vector<unsigned char> rgba,
                           SliceBorder border)
    : width_(width), height_(height), rgba_(std::move(rgba)), border_(border) {}

void TextureAsset::bleedClearEdges(std::vector<unsigned char>& rgba, int w, int h) {
    if (w <= 0 || h <= 0) return;
    // Gives the first byte of a pixel: in a picture 10 wide, (3, 2) starts at (2 * 10 + 3) * 4 =
    // 92.
    const auto at = [&rgba, w](int x, int y) {
        return rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
    };
    // Only clear pixels are written and only visible ones are read, so the picture is updated
    // in place. Most of a picture is clear and far from any shape: `near` marks, per row, the
    // columns with a visible pixel within one column, so those are skipped at a glance.
    std::vector<unsigned char> near(static_cast<std::size_t>(w) * h, 0);
    // Marks spread sideways only; the second pass looks at the rows above and below as well, which
    // completes the 3 x 3 neighbourhood.
    for (int y = 0; y < h; ++y) {
        unsigned char* row = near.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            if (at(x, y)[3] == 0) continue;
            if (x > 0) row[x - 1] = 1;
            row[x] = 1;
            if (x + 1 < w) row[x + 1] = 1;
        }
    }
    for (int y = 0; y < h; ++y) {
        const unsigned char* above =
            y > 0 ? near.data() + static_cast<std::size_t>(y - 1) * w : nullptr;
        const unsigned char* here = near.data() + static_cast<std::size_t>(y) * w;
        const unsigned char* below =
            y + 1 < h ? near.data() + static_cast<std::size_t>(y + 1) * w : nullptr;
        for (int x = 0; x < w; ++x) {
            unsigned char* p = at(x, y);
            if (p[3] != 0) continue;
            if (!here[x] && !(above != nullptr && above[x]) && !(below != nullptr && below[x]))
                continue;
            unsigned sum[3] = {0, 0, 0};
            unsigned count = 0;
            // The window is clamped to the picture, so a corner pixel looks at 2 x 2 pixels. The
            // pixel itself is in the window but is skipped for being clear.
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, h - 1); ++ny) {
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1); ++nx) {
                    const unsigned char* q = at(nx, ny);
                    if (q[3] == 0) continue;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += q[c];
                    ++count;
                }
            }
            if (count == 0) continue;
            // A plain average, rounded down: reds of 200 and 101 give 301 / 2 = 150. Alpha is left
            // at 0, so later pixels do not take this one for visible and the colour spreads by one
            // pixel only.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<unsigned char>(sum[c] / count);
        }
    }
}

std::shared_ptr<TextureAsset> TextureAsset::decode(const std::string& bytes, SliceBorder border,
                                                   bool bleed) {
    if (bytes.empty()) throw std::runtime_error("the picture file is empty");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) throw std::runtime_error(fmt::format("cannot read: {}", SDL_GetError()));
    // The 1 makes IMG_Load_RW close `rw` itself, on failure too, so it must not be freed here.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load_RW(rw, 1),
                                                                    &SDL_FreeSurface);
    if (!loaded) throw std::runtime_error(fmt::format("not a picture: {}", IMG_GetError()));
    // One layout for every picture, whatever the file held (palette, grey, RGB without alpha),
    // so the renderer and the outline tracer read bytes the same way.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
    if (!rgba) throw std::runtime_error(fmt::format("cannot convert: {}", SDL_GetError()));

    const int w = rgba->w;
    const int h = rgba->h;
    // Opposite edges may meet but not overlap: in a picture 64 wide, 32 + 32 passes and 33 + 32
    // throws.
    if (border.left < 0 || border.right < 0 || border.top < 0 || border.bottom < 0 ||
        border.left + border.right > w || border.top + border.bottom > h) {
        throw std::runtime_error(
            fmt::format("border [{}, {}, {}, {}] does not fit a {} x {} picture", border.left,
                        border.bottom, border.right, border.top, w, h));
    }
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4);
    const auto* src = static_cast<const unsigned char*>(rgba->pixels);
    // Copied row by row because a surface's pitch may be larger than w * 4, while the stored
    // pixels have no padding.
    for (int row = 0; row < h; ++row) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(row) * w * 4,
                    src + static_cast<std::size_t>(row) * rgba->pitch,
                    static_cast<std::size_t>(w) * 4);
    }
    if (bleed) bleedClearEdges(pixels, w, h);
    return std::make_shared<TextureAsset>(w, h, std::move(pixels), border);
}

}  // namespace engine
