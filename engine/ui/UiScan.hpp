#pragma once

// UiScan is one walk over the live objects of an engine's scenes (the active scene, then the
// persistent one, each in hierarchy order) that picks up what the UI system draws and what
// the input system can hit: live widgets and colliders, each with the panel it belongs to.
// It holds plain pointers, valid for the frame it was taken in (destroys are deferred).
//
// `order` is the object's place in a depth-first walk (parents before children, siblings in
// order), the tie-breaker wherever depths are equal: later in the hierarchy is on top.

#include <vector>

namespace engine {

class Collider;
class Engine;
class Panel;
class SceneObject;
class UiSystem;
class Widget;

struct UiScan {
    struct PanelEntry {
        Panel* panel;
        int order;
    };
    struct WidgetEntry {
        Widget* widget;
        int panel;  // index into panels, -1 for the screen's root
        int order;
    };
    struct ColliderEntry {
        Collider* collider;
        int panel;  // index into panels, -1 for the screen's root
        // The depth the collider is hit at: the widget on its own object, else the highest
        // widget below it, else 0.
        int depth;
        int order;
    };

    std::vector<PanelEntry> panels;
    std::vector<WidgetEntry> widgets;
    std::vector<ColliderEntry> colliders;

    // Walks every live object of `engine`'s active and persistent scenes.
    static UiScan of(Engine& engine);
    // Empties the lists and walks `engine`'s scenes again, keeping the lists' memory.
    void rescan(Engine& engine);

    // Returns the depth of panel `index` (0 for the root, -1).
    int panelDepth(int index) const;
    // Returns the order of panel `index` (-1 for the root, which sorts first among equals).
    int panelOrder(int index) const;
    // Puts `out` in drawing order: panels by depth, then widgets by depth, ties by hierarchy
    // order.
    void sortForDrawing(std::vector<WidgetEntry>& out) const;
    // Returns the widgets in drawing order.
    std::vector<WidgetEntry> widgetsInDrawOrder() const;

  private:
    const UiSystem* system_ = nullptr;
    int counter_ = 0;
    // Returns whether any live widget lies at or below `object`, with the highest depth.
    bool visit(const SceneObject& object, int panel, int& maxDepth);
};

}  // namespace engine
