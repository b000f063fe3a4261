/*
 * Keeps a registry of the panels, widgets and colliders on each object and draws the widgets once
 * per Draw stage. A frame rescans the scenes, sorts the widgets, works out each panel's alpha and
 * clip, then goes through the widgets in order, building, moving and submitting their triangles.
 * The scan, the sorted list and the geometry buffer are members reused from frame to frame. Draw
 * order and the onDraw calls are worked out even without a renderer.
 */
#include "engine/ui/UiSystem.hpp"

#include <algorithm>

#include "engine/render/Renderer.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Widget.hpp"

namespace engine {

// The hook captures `this`, so the destructor has to remove it before the object is gone.
UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    hook_ = engine_.addStageHook(Stage::Draw, [this] { draw(); });
}

UiSystem::~UiSystem() {
    engine_.removeStageHook(hook_);
}

const UiParts* UiSystem::partsOn(const SceneObject& object) const {
    auto it = parts_.find(&object);
    return it == parts_.end() ? nullptr : &it->second;
}

// When several panels are enabled, the earliest attached wins, as in UiScan's walk.
Panel* UiSystem::enabledPanelOn(const SceneObject& object) const {
    const UiParts* parts = partsOn(object);
    if (parts == nullptr) return nullptr;
    for (Panel* p : parts->panels) {
        if (p->enabled()) return p;
    }
    return nullptr;
}

void UiSystem::attach(const SceneObject& object, Panel* panel) {
    parts_[&object].panels.push_back(panel);
}
void UiSystem::attach(const SceneObject& object, Widget* widget) {
    parts_[&object].widgets.push_back(widget);
}
void UiSystem::attach(const SceneObject& object, Collider* collider) {
    parts_[&object].colliders.push_back(collider);
}

// `list` picks which of the three lists to search, and detaching something unknown does nothing.
// An entry with no parts left is erased, so partsOn returns null for it again.
template <class T>
void UiSystem::detachFrom(const SceneObject& object, std::vector<T*> UiParts::*list, T* part) {
    auto it = parts_.find(&object);
    if (it == parts_.end()) return;
    auto& v = it->second.*list;
    v.erase(std::remove(v.begin(), v.end(), part), v.end());
    if (it->second.empty()) parts_.erase(it);
}

// The template's body is in this source file, so these instantiations let other source files link
// to it for the three part types.
template void UiSystem::detachFrom(const SceneObject&, std::vector<Panel*> UiParts::*, Panel*);
template void UiSystem::detachFrom(const SceneObject&, std::vector<Widget*> UiParts::*, Widget*);
template void UiSystem::detachFrom(const SceneObject&, std::vector<Collider*> UiParts::*,
                                   Collider*);

// Once a renderer is set its answer is final: a texture it doesn't have gives no size, and
// `sizeSource_` isn't asked.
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
        // A widget that is gone since the last draw yields null here and is left out.
        if (Widget* p = w.get()) out.push_back(p);
    }
    return out;
}

void UiSystem::draw() {
    // Last frame's widgets are reset first, so one that is hidden or culled this time reads -1 and
    // not its old place.
    for (const auto& w : drawn_) {
        if (Widget* p = w.get()) p->drawOrder_ = -1;
    }
    drawn_.clear();
    lastSubmits_ = 0;

    scan_.rescan(engine_);
    // Sorting a copy leaves the scan's own list in hierarchy order.
    ordered_.assign(scan_.widgets.begin(), scan_.widgets.end());
    scan_.sortForDrawing(ordered_);
    panelAlpha_.resize(scan_.panels.size());
    panelClip_.resize(scan_.panels.size());
    // Worked out once per panel, at the same index as in `scan_.panels`, so widgets sharing a
    // panel don't repeat it.
    for (std::size_t i = 0; i < scan_.panels.size(); ++i) {
        panelAlpha_[i] = scan_.panels[i].panel->finalAlpha();
        panelClip_[i] = scan_.panels[i].panel->clipChainRect();
    }

    Renderer* renderer = renderer_;
    if (renderer != nullptr && managesFrame_) renderer->beginFrame(clearColor_);
    std::optional<Rect> clipInForce;
    bool clipPushed = false;
    int next = 0;
    for (const UiScan::WidgetEntry& entry : ordered_) {
        Widget& widget = *entry.widget;
        // For the screen's root, -1 turns into a huge index here, so each use has to sit behind a
        // check of `entry.panel`.
        const auto panel = static_cast<std::size_t>(entry.panel);
        const float alpha =
            std::min(1.0f, widget.alpha() * (entry.panel >= 0 ? panelAlpha_[panel] : 1.0f));
        // Skips widgets that can't be seen, NaN included. A widget at 0.5 in a panel at 0.5 is
        // drawn with 0.25.
        if (!(alpha > 0.0f)) continue;
        const std::optional<Rect> clip =
            entry.panel >= 0 ? panelClip_[panel] : std::optional<Rect>{};
        if (clip) {
            if (clip->empty()) continue;
            const Rect world = widget.worldRect();
            // A widget whose own rectangle is empty isn't culled against the clip; it still gets
            // an order and its onDraw call.
            if (!world.empty() && Rect::intersect(world, *clip).empty()) continue;
        }
        // Counted after the skips, so the numbers of drawn widgets have no gaps.
        const int order = next++;
        widget.drawOrder_ = order;
        drawn_.emplace_back(&widget);

        if (renderer != nullptr) {
            // Neighbouring widgets with the same clip share one push. The old clip is popped
            // before the new one is pushed, so this loop holds at most one at a time.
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
                // The geometry arrives in the widget's local units, so it has to be scaled and
                // moved before it is submitted.
                geometry_.transform(pos.xy(), scale.xy());
                renderer->drawTriangles(geometry_.texture, geometry_.vertices, geometry_.indices);
                ++lastSubmits_;
            }
        }
        widget.onDraw(order);
    }
    if (renderer != nullptr) {
        // The last clip is still pushed after the loop and must be popped before the frame ends to
        // keep pushes and pops paired.
        if (clipPushed) renderer->popClip();
        if (managesFrame_) renderer->endFrame();
    }
}

}  // namespace engine
