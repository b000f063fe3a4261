/*
 * Lays out an object's children in a grid in two passes: it first measures each child's content
 * and takes the largest width per column and height per row, then moves the children so that their
 * content, not their position, meets the cell's edges. Both leaving paths of reposition end in
 * repositioned(), even with no children.
 */
#include "engine/ui/Table.hpp"

#include <algorithm>

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/UiBounds.hpp"

namespace engine {

std::vector<SceneObject*> Table::childList() const {
    std::vector<SceneObject*> out;
    for (SceneObject* c : gameObject().children()) {
        if (hideInactive && !c->activeSelf()) continue;
        out.push_back(c);
    }
    return out;
}

void Table::reposition() {
    const std::vector<SceneObject*> list = childList();
    const std::size_t count = list.size();
    if (count == 0) {
        repositioned();
        return;
    }
    // A negative `columns` also means a single row. Rows are rounded up: 5 children in 2 columns
    // need (5 + 1) / 2 = 3.
    const std::size_t cols = columns > 0 ? static_cast<std::size_t>(columns) : count;
    const std::size_t rows = (count + cols - 1) / cols;

    // Each child's content rectangle relative to its own position, in the table's units.
    std::vector<Rect> rel(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto world = widgetBounds(*list[i]);
        if (!world) continue;
        const Rect local = worldToLocal(gameObject(), *world);
        const Vec3 at = list[i]->localPosition();
        // Taking off the child's current position leaves an offset that doesn't depend on where an
        // earlier layout put it.
        rel[i] = {local.x - at.x, local.y - at.y, local.width, local.height};
    }
    std::vector<float> widths(cols, 0.0f);
    std::vector<float> heights(rows, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        widths[i % cols] = std::max(widths[i % cols], rel[i].width);
        heights[i / cols] = std::max(heights[i / cols], rel[i].height);
    }
    std::vector<float> lefts(cols, 0.0f);
    for (std::size_t c = 1; c < cols; ++c)
        lefts[c] = lefts[c - 1] + widths[c - 1] + spacing.x;
    std::vector<float> edges(rows, 0.0f);  // the row's top (Down) or bottom (Up)
    for (std::size_t r = 1; r < rows; ++r) {
        const float step = heights[r - 1] + spacing.y;
        edges[r] = direction == Direction::Down ? edges[r - 1] - step : edges[r - 1] + step;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t c = i % cols;
        const std::size_t r = i / cols;
        // A child 100 wide with its content centred has left() = -50, so in a column starting at 0
        // it is placed at x = 50.
        const float x = lefts[c] - rel[i].left();
        const float y =
            direction == Direction::Down ? edges[r] - rel[i].top() : edges[r] - rel[i].bottom();
        list[i]->setLocalPosition({x, y, list[i]->localPosition().z});
    }
    repositioned();
}

}  // namespace engine
