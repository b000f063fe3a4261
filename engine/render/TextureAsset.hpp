#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

// A decoded picture, kind "texture": a PNG file turned into pixels on the loading thread, so
// the renderer only has to upload it. Kept in memory with the asset (colliders traced from a
// sprite's outline read it too).
//
// Owns its pixels: width x height, 4 bytes each (red, green, blue, alpha; straight alpha),
// top row first. `border` is the manifest's "border" field ([left, bottom, right, top] in
// pixels) for pictures drawn 9-sliced.
class TextureAsset : public Asset {
  public:
    TextureAsset(int width, int height, std::vector<unsigned char> rgba, SliceBorder border);

    // Decodes PNG (or any format the image library reads) `bytes`, bleeding colour into clear
    // edge pixels (see bleedClearEdges) unless `bleed` is false; throws std::runtime_error
    // saying why when they are not a picture, or when `border` does not fit inside it.
    static std::shared_ptr<TextureAsset> decode(const std::string& bytes, SliceBorder border,
                                                bool bleed = true);

    // Gives every fully clear pixel next to a visible one the average colour of its visible
    // neighbours (alpha stays 0). Drawn smaller or larger, a picture's edge pixels are blended
    // with their clear neighbours, and clear black there would put a dark fringe round every
    // shape. `rgba` is `w` x `h` pixels, 4 bytes each.
    static void bleedClearEdges(std::vector<unsigned char>& rgba, int w, int h);

    int width() const { return width_; }
    int height() const { return height_; }
    const SliceBorder& border() const { return border_; }
    // Returns the pixels, width x height x 4 bytes, top row first.
    const std::vector<unsigned char>& rgba() const { return rgba_; }

  private:
    int width_;
    int height_;
    std::vector<unsigned char> rgba_;
    SliceBorder border_;
};

}  // namespace engine
