#include "engine/ui/UiSystem.hpp"

#include <algorithm>

#include "engine/render/Renderer.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/UiScan.hpp"
#include "engine/ui/Widget.hpp"

namespace engine {

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    hook_ = engine_.addStageHook(Stage::Draw, [this] { draw(); });
}

UiSystem::~UiSystem() {
    engine_.removeStageHook(hook_);
}

std::optional<Vec2> UiSystem::textureSize(const std::string& address) const {
    if (renderer_ != nullptr) {
        if (const Texture* t = renderer_->texture(address)) {
            return Vec2{static_cast<float>(t->width), static_cast<float>(t->height)};
        }
        return std::nullopt;
    }
    if (sizeSource_) return sizeSource_(address);
    return std::nullopt;
}

std::vector<Widget*> UiSystem::lastDrawList() const {
    std::vector<Widget*> out;
    out.reserve(drawn_.size());
    for (const auto& w : drawn_) {
        if (Widget* p = w.get()) out.push_back(p);
    }
    return out;
}

void UiSystem::draw() {
    for (const auto& w : drawn_) {
        if (Widget* p = w.get()) p->drawOrder_ = -1;
    }
    drawn_.clear();
    lastSubmits_ = 0;

    const UiScan scan = UiScan::of(engine_);
    const std::vector<UiScan::WidgetEntry> ordered = scan.widgetsInDrawOrder();

    Renderer* renderer = renderer_;
    if (renderer != nullptr && managesFrame_) renderer->beginFrame(clearColor_);
    std::optional<Rect> clipInForce;
    bool clipPushed = false;
    int next = 0;
    for (const UiScan::WidgetEntry& entry : ordered) {
        Widget& widget = *entry.widget;
        const float alpha = std::min(1.0f, widget.finalAlpha());
        if (!(alpha > 0.0f)) continue;
        const Panel* panel = entry.panel >= 0 ? scan.panels[entry.panel].panel : nullptr;
        const std::optional<Rect> clip = panel != nullptr ? panel->clipChainRect() : std::nullopt;
        if (clip) {
            if (clip->empty()) continue;
            const Rect world = widget.worldRect();
            if (!world.empty() && Rect::intersect(world, *clip).empty()) continue;
        }
        const int order = next++;
        widget.drawOrder_ = order;
        drawn_.emplace_back(&widget);

        if (renderer != nullptr) {
            if (clip != clipInForce) {
                if (clipPushed) renderer->popClip();
                clipPushed = clip.has_value();
                if (clip) renderer->pushClip(*clip);
                clipInForce = clip;
            }
            geometry_.clear();
            widget.buildGeometry(geometry_, {*renderer, widget.color().withAlpha(alpha)});
            if (!geometry_.empty()) {
                const Vec3 pos = widget.gameObject().worldPosition();
                const Vec3 scale = widget.gameObject().worldScale();
                geometry_.transform(pos.xy(), scale.xy());
                renderer->drawTriangles(geometry_.texture, geometry_.vertices, geometry_.indices);
                ++lastSubmits_;
            }
        }
        widget.onDraw(order);
    }
    if (renderer != nullptr) {
        if (clipPushed) renderer->popClip();
        if (managesFrame_) renderer->endFrame();
    }
}

}  // namespace engine
