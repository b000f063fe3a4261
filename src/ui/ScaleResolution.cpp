/*
 * Shrinks an object once, at start, so that a design wider in shape than its window fits the
 * window's width; scaleFactor() decides and start() applies the result.
 */
#include "ui/ScaleResolution.hpp"

#include "engine/render/Letterbox.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Panel.hpp"
#include "ui/ScaleConfig.hpp"

namespace KepaEngine::Tools {

float ScaleResolution::scaleFactor() const {
    const ScaleConfig* config = ScaleConfig::InstanceRaw();
    if (config == nullptr || !config->isEnable || !config->isContraint) return 0.0f;
    // Written as !(x > 0) so that NaN is refused along with zero and negatives, ahead of the
    // divisions.
    if (!(defaultResolution.x > 0.0f) || !(defaultResolution.y > 0.0f)) return 0.0f;
    const engine::Panel* root = panel.get();
    const engine::Vec2 window = root != nullptr ? root->viewSize()
                                                : engine::Vec2{engine::Letterbox::referenceWidth,
                                                               engine::Letterbox::referenceHeight};
    if (!(window.y > 0.0f)) return 0.0f;
    const float designAspect = defaultResolution.x / defaultResolution.y;
    const float windowAspect = window.x / window.y;
    // Equal shapes count as fitting. A 1080 x 1920 design (0.5625) in a 900 x 2000 window (0.45)
    // goes on and gives 900 / 1080 = 0.833.
    if (designAspect <= windowAspect) return 0.0f;
    return window.x / defaultResolution.x;
}

void ScaleResolution::start() {
    const float s = scaleFactor();
    if (s > 0.0f) gameObject().setLocalScale({s, s, 1.0f});
}

}  // namespace KepaEngine::Tools
