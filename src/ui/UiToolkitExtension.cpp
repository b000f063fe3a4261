#include "ui/UiToolkitExtension.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Sprite.hpp"

namespace KepaEngine::Tools {

void UiToolkitExtension::MakePixelPerfectClaimIn(engine::Sprite* sprite, engine::Vec2 claim) {
    if (sprite == nullptr) return;
    const auto native = sprite->nativeSize();
    // A picture without a size (not loaded, or empty) or an empty box has no fit: dividing by
    // it would give an infinite size.
    if (!native || !(native->x > 0.0f) || !(native->y > 0.0f) || !(claim.x > 0.0f) ||
        !(claim.y > 0.0f)) {
        return;
    }
    engine::SceneObject& object = sprite->gameObject();
    const engine::Vec3 scale = object.localScale();
    object.setLocalScale(engine::Vec3::one());
    const float w = native->x;
    const float h = native->y;
    float height = claim.y;
    float width = static_cast<float>(static_cast<int>(w / (h / claim.y)));
    if (claim.x < width) {
        width = claim.x;
        height = static_cast<float>(static_cast<int>(h / (w / claim.x)));
    }
    sprite->setSize({width, height});
    object.setLocalScale(scale);
}

}  // namespace KepaEngine::Tools
