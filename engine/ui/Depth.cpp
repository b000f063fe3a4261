/*
 * Raises objects in the drawing order by rewriting depths. bringForward has two routes: an object
 * with an enabled panel of its own changes only that panel's depth among its sibling panels, while
 * any other object shifts its widgets among those of the same panel. Both find the highest rival
 * depth and add just enough to pass it.
 */
#include "engine/ui/Depth.hpp"

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Widget.hpp"

namespace engine {

namespace {

// An object counts as below itself, so widgets on the root are excluded from its rivals too.
bool isBelow(const SceneObject& o, const SceneObject& root) {
    for (const SceneObject* p = &o; p != nullptr; p = p->parent()) {
        if (p == &root) return true;
    }
    return false;
}

// Returns the objects of the scope a panel (or the screen's root, for none) covers.
std::vector<SceneObject*> scopeRoots(const SceneObject& object, const Panel* panel) {
    if (panel != nullptr) return {&panel->gameObject()};
    return object.scene().roots();
}

template <class T>
std::vector<T*> everything(const std::vector<SceneObject*>& roots) {
    std::vector<T*> out;
    for (SceneObject* r : roots) {
        auto part = r->getComponentsInChildren<T>(true);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

}  // namespace

void adjustDepth(SceneObject& object, int delta) {
    if (delta == 0) return;
    // There is no filter by panel here, so widgets under nested panels shift too, unlike in
    // bringForward.
    for (Widget* w : object.getComponentsInChildren<Widget>(true))
        w->setDepth(w->depth() + delta);
}

int bringForward(SceneObject& object) {
    if (Panel* own = object.getComponent<Panel>(); own != nullptr && own->enabled()) {
        const Panel* parent = own->parentPanel();
        int highest = INT_MIN;
        for (Panel* p : everything<Panel>(scopeRoots(object, parent))) {
            if (p == own || !p->enabled() || p->parentPanel() != parent) continue;
            highest = std::max(highest, p->depth());
        }
        if (highest == INT_MIN || own->depth() > highest) return 0;
        // The 1 breaks ties: own depth 3 against a highest of 5 is raised by 3, to 6.
        const int raise = highest - own->depth() + 1;
        own->setDepth(own->depth() + raise);
        return raise;
    }

    // An object whose own panel is disabled also gets here, and the search then yields an enabled
    // panel further up, or none.
    const Panel* panel = Panel::find(object);
    const std::vector<Widget*> mine = object.getComponentsInChildren<Widget>(true);
    if (mine.empty()) return 0;
    int lowestMine = INT_MAX;
    for (const Widget* w : mine) {
        // Widgets under a nested panel are left out, as their depths do not compete in this panel.
        if (w->panel() == panel) lowestMine = std::min(lowestMine, w->depth());
    }
    if (lowestMine == INT_MAX) return 0;
    int highestOther = INT_MIN;
    for (Widget* w : everything<Widget>(scopeRoots(object, panel))) {
        if (isBelow(w->gameObject(), object) || w->panel() != panel) continue;
        highestOther = std::max(highestOther, w->depth());
    }
    if (highestOther == INT_MIN || lowestMine > highestOther) return 0;
    // Measuring from the lowest widget lifts the whole group and keeps its inner order: depths 2
    // and 4 against 7 rise by 6, to 8 and 10.
    const int raise = highestOther - lowestMine + 1;
    for (Widget* w : mine) {
        if (w->panel() == panel) w->setDepth(w->depth() + raise);
    }
    return raise;
}

}  // namespace engine
