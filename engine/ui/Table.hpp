#pragma once

// Table places the children of its object in rows and columns sized by what they hold: each
// column is as wide as its widest child and each row as tall as its tallest (measured from
// the live widgets on and below each child), with `spacing` between cells. The first cell's
// top-left corner sits on the object's position; rows go down (or up with Direction::Up).
// `columns` 0 puts every child in one row. Inactive children take no cell unless
// `hideInactive` is off; a child with no widget takes a cell of size 0.
//
// Children of different heights — the shop's layers, one under the other — stack with no
// gaps and no overlaps whatever their content.

#include <vector>

#include "engine/scene/Math.hpp"
#include "engine/ui/Layout.hpp"

namespace engine {

class SceneObject;

class Table : public Layout {
  public:
    enum class Direction { Down, Up };

    int columns = 1;
    Direction direction = Direction::Down;
    Vec2 spacing{};
    bool hideInactive = true;

    // Returns the children that take cells, in order.
    std::vector<SceneObject*> childList() const;
    void reposition() override;
};

}  // namespace engine
