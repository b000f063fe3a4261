#pragma once

// Grid places the children of its object in cells of `cellWidth` x `cellHeight` local units,
// in child order: with Horizontal arrangement along rows left to right, `maxPerLine` to a row
// (0: one row), rows going down; with Vertical arrangement down columns, columns going right.
// `pivot` is the point of the block of cells that sits on the object's position, counted
// between the centres of the outer cells: (0, 1) — the default — puts the first cell on the
// position, (0.5, 0.5) centres the block.
//
// Inactive children take no cell unless `hideInactive` is off. A `sortBy` ordering, when set,
// decides the order instead of the hierarchy. Children keep their z.

#include <functional>
#include <vector>

#include "engine/scene/Math.hpp"
#include "engine/ui/Layout.hpp"

namespace engine {

class SceneObject;

enum class Arrangement { Horizontal, Vertical };

class Grid : public Layout {
  public:
    Arrangement arrangement = Arrangement::Horizontal;
    int maxPerLine = 0;
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    Vec2 pivot{0.0f, 1.0f};
    bool hideInactive = true;
    // Orders the children when set (true when a comes before b).
    std::function<bool(const SceneObject& a, const SceneObject& b)> sortBy;

    // Returns the children that take cells, in cell order.
    std::vector<SceneObject*> childList() const;
    // Returns the local position of cell `index` out of `count`.
    Vec2 cellPosition(int index, int count) const;
    void reposition() override;
};

}  // namespace engine
