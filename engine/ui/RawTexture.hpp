#pragma once

// RawTexture draws one whole image stretched over the widget's rectangle: a picture by asset
// address, or an image made in code (a rendered preview, a generated pattern) handed over as
// a renderer texture. No slicing or filling; `uvRect` picks the part shown (0..1, v down).
//
// A texture handed over directly belongs to the renderer that made it and must outlive its
// use here; when both are set, the direct texture wins.

#include <optional>
#include <string>

#include "engine/render/Rect.hpp"
#include "engine/ui/Widget.hpp"

namespace engine {

class Texture;

class RawTexture : public Widget {
  public:
    // Returns the asset address of the picture ("" for none).
    const std::string& textureName() const { return textureName_; }
    // Shows the picture at asset `address`.
    void setTextureName(std::string address) { textureName_ = std::move(address); }
    // Returns the texture handed over in code, or nullptr.
    const Texture* texture() const { return texture_; }
    // Shows `texture` (nullptr: back to the picture by address).
    void setTexture(const Texture* texture) { texture_ = texture; }

    Rect uvRect() const { return uvRect_; }
    void setUvRect(Rect uv) { uvRect_ = uv; }

    // Returns the image's size in pixels (the shown part of it), when known.
    std::optional<Vec2> nativeSize() const override;
    void buildGeometry(UiGeometry& out, const UiDrawContext& context) override;

  private:
    std::string textureName_;
    const Texture* texture_ = nullptr;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
