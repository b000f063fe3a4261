#include "engine/ui/UiScan.hpp"

#include <algorithm>
#include <tuple>

#include "engine/scene/Engine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Collider.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Widget.hpp"

namespace engine {

UiScan UiScan::of(Engine& engine) {
    UiScan scan;
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
        for (SceneObject* root : scene->roots())
            scan.add(*root);
    }
    return scan;
}

void UiScan::add(SceneObject& root) {
    int ignored = 0;
    visit(root, -1, ignored);
}

bool UiScan::visit(SceneObject& object, int panel, int& maxDepth) {
    if (!object.activeInHierarchy()) return false;
    const int order = counter_++;
    const std::vector<Component*> components = object.components();

    for (Component* c : components) {
        if (auto* p = dynamic_cast<Panel*>(c); p != nullptr && p->enabled()) {
            panels.push_back({p, order});
            panel = static_cast<int>(panels.size()) - 1;
            break;
        }
    }
    bool any = false;
    bool ownWidget = false;
    int ownDepth = 0;
    int best = 0;
    std::size_t firstCollider = colliders.size();
    for (Component* c : components) {
        if (!c->isLive()) continue;
        if (auto* w = dynamic_cast<Widget*>(c)) {
            widgets.push_back({w, panel, order});
            if (!ownWidget) ownDepth = w->depth();
            ownWidget = true;
            best = any ? std::max(best, w->depth()) : w->depth();
            any = true;
        }
        if (auto* col = dynamic_cast<Collider*>(c)) colliders.push_back({col, panel, 0, order});
    }
    const std::size_t lastCollider = colliders.size();
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        int childDepth = 0;
        if (visit(*object.child(i), panel, childDepth)) {
            best = any ? std::max(best, childDepth) : childDepth;
            any = true;
        }
    }
    const int hitDepth = ownWidget ? ownDepth : (any ? best : 0);
    for (std::size_t i = firstCollider; i < lastCollider; ++i)
        colliders[i].depth = hitDepth;
    if (any) maxDepth = best;
    return any;
}

int UiScan::panelDepth(int index) const {
    return index < 0 ? 0 : panels[static_cast<std::size_t>(index)].panel->depth();
}

int UiScan::panelOrder(int index) const {
    return index < 0 ? -1 : panels[static_cast<std::size_t>(index)].order;
}

std::vector<UiScan::WidgetEntry> UiScan::widgetsInDrawOrder() const {
    std::vector<WidgetEntry> out = widgets;
    std::stable_sort(out.begin(), out.end(), [this](const WidgetEntry& a, const WidgetEntry& b) {
        return std::make_tuple(panelDepth(a.panel), panelOrder(a.panel), a.widget->depth(),
                               a.order) < std::make_tuple(panelDepth(b.panel), panelOrder(b.panel),
                                                          b.widget->depth(), b.order);
    });
    return out;
}

}  // namespace engine
