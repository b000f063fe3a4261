/*
 * Draws a named picture as a simple, sliced or filled shape, handing the vertices to
 * sprite_geometry after resolving the texture and mirroring the uv rectangle. Nothing is added to
 * the output without a name or a texture.
 */
#include "engine/ui/Sprite.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.hpp"
#include "engine/ui/UiGeometry.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

Rect flipUv(Rect uv, Flip flip) {
    // Mirrors by starting at the opposite edge with a negative size: x 0.25 and width 0.5 become x
    // 0.75 and width -0.5, covering the same part backwards.
    if (flip == Flip::Horizontally || flip == Flip::Both) {
        uv.x += uv.width;
        uv.width = -uv.width;
    }
    if (flip == Flip::Vertically || flip == Flip::Both) {
        uv.y += uv.height;
        uv.height = -uv.height;
    }
    return uv;
}

void Sprite::setFillAmount(float amount) {
    // NaN is handled apart because std::clamp would let it through.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

std::optional<Vec2> Sprite::nativeSize() const {
    if (spriteName_.empty()) return std::nullopt;
    const std::optional<Vec2> full = ui().textureSize(spriteName_);
    if (!full) return std::nullopt;
    // Uses the size without its sign, so a uvRect that is already mirrored still gives a positive
    // result.
    return Vec2{std::round(full->x * std::fabs(uvRect_.width)),
                std::round(full->y * std::fabs(uvRect_.height))};
}

void Sprite::buildGeometry(UiGeometry& out, const UiDrawContext& context) {
    if (spriteName_.empty()) return;
    const Texture* texture = context.renderer.texture(spriteName_);
    if (texture == nullptr) return;
    out.texture = texture;
    const Rect rect = localRect();
    const Rect uv = flipUv(uvRect_, flip_);
    switch (type_) {
        case SpriteType::Simple:
            sprite_geometry::addSimple(out, rect, uv, context.color);
            break;
        case SpriteType::Sliced:
            // Any border set on the sprite, even one of zeros, replaces the texture's own.
            sprite_geometry::addSliced(
                out, rect, uv,
                {static_cast<float>(texture->width), static_cast<float>(texture->height)},
                border_.value_or(texture->border), fillCenter_, context.color);
            break;
        case SpriteType::Filled:
            sprite_geometry::addFilled(out, rect, uv, fillDirection_, fillOrigin_, fillClockwise_,
                                       fillAmount_, context.color);
            break;
    }
}

}  // namespace engine
