/*
 * Lays out children in cells: reposition takes the filtered, optionally sorted list from
 * childList, asks cellPosition for each index and writes the local x and y. It ends with
 * repositioned, which clears the pending request and notifies listeners once all children are in
 * place.
 */
#include "engine/ui/Grid.hpp"

#include <algorithm>

#include "engine/scene/SceneObject.hpp"

namespace engine {

std::vector<SceneObject*> Grid::childList() const {
    std::vector<SceneObject*> out;
    for (SceneObject* c : gameObject().children()) {
        if (hideInactive && !c->activeSelf()) continue;
        out.push_back(c);
    }
    if (sortBy) {
        // A stable sort keeps children that compare equal in hierarchy order, so they do not swap
        // cells between passes.
        std::stable_sort(
            out.begin(), out.end(),
            [this](const SceneObject* a, const SceneObject* b) { return sortBy(*a, *b); });
    }
    return out;
}

Vec2 Grid::cellPosition(int index, int count) const {
    // Counting at least one child keeps the divisions below valid for an empty grid.
    const int perLine =
        maxPerLine > 0 ? std::min(maxPerLine, std::max(count, 1)) : std::max(count, 1);
    const int lines = (std::max(count, 1) + perLine - 1) / perLine;
    int col = 0;
    int row = 0;
    int cols = 0;
    int rows = 0;
    if (arrangement == Arrangement::Horizontal) {
        col = index % perLine;
        row = index / perLine;
        cols = perLine;
        rows = lines;
    } else {
        row = index % perLine;
        col = index / perLine;
        rows = perLine;
        cols = lines;
    }
    // Five cells, two per line, 200 wide and high, pivot (0.5, 0.5): index 3 is column 1, row 1 of
    // 2 by 3, giving x = 200 - 100 = 100 and y = -200 + 200 = 0.
    const float x =
        static_cast<float>(col) * cellWidth - pivot.x * static_cast<float>(cols - 1) * cellWidth;
    const float y = -static_cast<float>(row) * cellHeight +
                    (1.0f - pivot.y) * static_cast<float>(rows - 1) * cellHeight;
    return {x, y};
}

void Grid::reposition() {
    const std::vector<SceneObject*> list = childList();
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
        const Vec2 p = cellPosition(i, count);
        list[static_cast<std::size_t>(i)]->setLocalPosition(
            {p.x, p.y, list[static_cast<std::size_t>(i)]->localPosition().z});
    }
    repositioned();
}

}  // namespace engine
