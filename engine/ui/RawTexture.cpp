/*
 * Measures and draws one image as a single quad; a texture set directly is used first, and the
 * address is looked up only without one.
 */
#include "engine/ui/RawTexture.hpp"

#include <cmath>

#include "engine/render/Renderer.hpp"
#include "engine/ui/UiGeometry.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

std::optional<Vec2> RawTexture::nativeSize() const {
    std::optional<Vec2> full;
    if (texture_ != nullptr) {
        full = Vec2{static_cast<float>(texture_->width), static_cast<float>(texture_->height)};
    } else if (!textureName_.empty()) {
        full = ui().textureSize(textureName_);
    }
    if (!full) return std::nullopt;
    // The absolute value keeps the size positive for a mirrored part: a uvRect width of -0.5 on a
    // 200 pixel image gives 100.
    return Vec2{std::round(full->x * std::fabs(uvRect_.width)),
                std::round(full->y * std::fabs(uvRect_.height))};
}

void RawTexture::buildGeometry(UiGeometry& out, const UiDrawContext& context) {
    const Texture* t = texture_;
    if (t == nullptr && !textureName_.empty()) t = context.renderer.texture(textureName_);
    if (t == nullptr) return;
    out.texture = t;
    out.addQuad(localRect(), uvRect_, context.color);
}

}  // namespace engine
