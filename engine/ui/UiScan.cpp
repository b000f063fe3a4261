/*
 * Walks the scenes depth first and records live panels, widgets and colliders in flat lists.
 * Entries refer to their panel by index into `panels`, so an entry makes sense only with the scan
 * that produced it. The recursion passes the current panel down and the highest widget depth back
 * up, and the sort uses both panel and widget depths afterwards.
 */
#include "engine/ui/UiScan.hpp"

#include <algorithm>
#include <tuple>

#include "engine/scene/Engine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Collider.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/Widget.hpp"

namespace engine {

UiScan UiScan::of(Engine& engine) {
    UiScan scan;
    scan.rescan(engine);
    return scan;
}

void UiScan::rescan(Engine& engine) {
    panels.clear();
    widgets.clear();
    colliders.clear();
    counter_ = 0;
    system_ = &UiSystem::of(engine);
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
        for (SceneObject* root : scene->roots()) {
            int ignored = 0;
            visit(*root, -1, ignored);
        }
    }
}

bool UiScan::visit(const SceneObject& object, int panel, int& maxDepth) {
    // An inactive object is skipped with everything below it and uses up no order number.
    if (!object.activeInHierarchy()) return false;
    const int order = counter_++;
    bool any = false;
    int best = 0;
    std::size_t firstCollider = colliders.size();
    bool ownWidget = false;
    int ownDepth = 0;
    if (const UiParts* parts = system_->partsOn(object)) {
        for (Panel* p : parts->panels) {
            if (p->enabled()) {
                panels.push_back({p, order});
                // The first enabled panel takes over for this object's own parts and its
                // descendants. `panel` is passed by value, so siblings keep the one they
                // inherited.
                panel = static_cast<int>(panels.size()) - 1;
                break;
            }
        }
        for (Widget* w : parts->widgets) {
            if (!w->enabled()) continue;
            widgets.push_back({w, panel, order});
            if (!ownWidget) ownDepth = w->depth();
            ownWidget = true;
            // The first depth found is taken as it is, so a lone widget at -5 reports -5 and not
            // the initial 0.
            best = any ? std::max(best, w->depth()) : w->depth();
            any = true;
        }
        for (Collider* c : parts->colliders) {
            if (c->enabled()) colliders.push_back({c, panel, 0, order});
        }
    }
    // Children append their own colliders to the same list, so this object's range must be closed
    // before visiting them. Its depth can be filled in only after the children have reported
    // theirs.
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
    // Without a widget `maxDepth` is left untouched, so callers must check the result before using
    // it.
    if (any) maxDepth = best;
    return any;
}

int UiScan::panelDepth(int index) const {
    return index < 0 ? 0 : panels[static_cast<std::size_t>(index)].panel->depth();
}

int UiScan::panelOrder(int index) const {
    return index < 0 ? -1 : panels[static_cast<std::size_t>(index)].order;
}

void UiScan::sortForDrawing(std::vector<WidgetEntry>& out) const {
    // Screen-root entries compare with panel depth 0 and order -1: they come after panels of
    // negative depth but before a panel of depth 0.
    std::stable_sort(out.begin(), out.end(), [this](const WidgetEntry& a, const WidgetEntry& b) {
        return std::make_tuple(panelDepth(a.panel), panelOrder(a.panel), a.widget->depth(),
                               a.order) < std::make_tuple(panelDepth(b.panel), panelOrder(b.panel),
                                                          b.widget->depth(), b.order);
    });
}

std::vector<UiScan::WidgetEntry> UiScan::widgetsInDrawOrder() const {
    std::vector<WidgetEntry> out = widgets;
    sortForDrawing(out);
    return out;
}

}  // namespace engine
