/*
 * Fits a fixed picture shape into the window by comparing two width-to-height ratios. The band is
 * worked out once at start, so a window that changes size later needs another cropCamera call.
 */
#include "ui/CropCamera.hpp"

#include "engine/log/Log.hpp"
#include "engine/render/Letterbox.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/UiSystem.hpp"

namespace KepaEngine::Tools {

void CropCamera::start() {
    cropCamera();
    if (isClearRender) clearRender();
}

void CropCamera::cropCamera() {
    const engine::Panel* panel = root.get();
    const engine::Vec2 window = panel != nullptr ? panel->viewSize()
                                                 : engine::Vec2{engine::Letterbox::referenceWidth,
                                                                engine::Letterbox::referenceHeight};
    // Reset first, so the early return and the uncropped case both leave the whole window.
    rect = {0.0f, 0.0f, 1.0f, 1.0f};
    // Written as !(x > 0) so that NaN is rejected along with zero and negatives before the
    // divisions.
    if (!(realRatio.x > 0.0f) || !(realRatio.y > 0.0f) || !(window.x > 0.0f) ||
        !(window.y > 0.0f)) {
        return;
    }
    const float r = realRatio.x / realRatio.y;
    const float w = window.x;
    const float h = window.y;
    // For 1080x1920 in a 1920x1080 window, r is 0.5625 against 1.78: band is 0.5625 * 1080 / 1920
    // = 0.316 and x is 0.342.
    if (r < w / h) {
        const float band = r * h / w;
        rect = {0.5f - band * 0.5f, 0.0f, band, 1.0f};
    } else if (cropY) {
        // In a 1080x2400 window the picture needs 1080 / 0.5625 = 1920 of the height, so band is
        // 0.8 and y is 0.1.
        const float band = (w / r) / h;
        rect = {0.0f, 0.5f - band * 0.5f, 1.0f, band};
        engine::log().debug("rect{}.{}", rect.x, rect.y);
    }
}

void CropCamera::clearRender() {
    engine::UiSystem::of(engine()).setClearColor(engine::Color::black());
}

}  // namespace KepaEngine::Tools
