#pragma once

// WrapContent shows a long list with a few item objects: the children of its object sit in
// slots `itemSize` apart along the scroll axis (down for vertical lists, right for horizontal
// ones), and as the list scrolls, an item that leaves the window's range on one side jumps to
// the other end and is bound to the row it now shows. Put it on the container of the items,
// below a ScrollView.
//
// Row numbers ("real indices") are the item's position along the axis divided by itemSize:
// 0, -1, -2, ... down a vertical list, 0, 1, 2, ... along a horizontal one. With minIndex !=
// maxIndex only rows in [minIndex, maxIndex] are ever shown and the scroll view is bounded by
// the whole virtual list; with minIndex == maxIndex (the default) the list is endless.
//
// Contract:
// - onInitializeItem(item, slot, realIndex) is called for every item when reposition() places
//   it, and each time an item moves to a new row; `slot` is the item's place among the
//   children, which never changes.
// - Items are never created or destroyed here, only moved and reported.

#include <climits>
#include <functional>
#include <optional>
#include <vector>

#include "engine/render/Rect.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Layout.hpp"

namespace engine {

class ScrollView;
class SceneObject;

class WrapContent : public Layout {
  public:
    float itemSize = 100.0f;
    int minIndex = 0;
    int maxIndex = 0;
    bool horizontal = false;
    bool hideInactive = true;
    std::function<void(SceneObject& item, int slot, int realIndex)> onInitializeItem;

    // Tells whether the rows are limited to [minIndex, maxIndex].
    bool limited() const { return minIndex != maxIndex; }
    // Takes the children as the items, puts them in slots from row 0 and binds each; then
    // wraps them to the window.
    void reposition() override;
    // Moves the items that left the window's range to the other end and binds them.
    void wrap();
    // Returns the row an item shows, or INT_MIN when it is not one of the items.
    int realIndexOf(const SceneObject& item) const;
    // Returns the item showing row `realIndex`, or nullptr.
    SceneObject* itemAt(int realIndex) const;
    // Returns the rectangle (reference units) of the whole virtual list, or none when endless.
    std::optional<Rect> listBounds() const;

  protected:
    void start() override;
    void lateUpdate() override;
    void onDisable() override;

  private:
    struct Item {
        Ref<SceneObject> object;
        int slot;
    };
    float axisOf(const SceneObject& o) const;
    void placeOnAxis(SceneObject& o, float value) const;
    int rowAt(float axisPosition) const;
    bool inRange(int row) const;
    void bind(SceneObject& o, int slot);
    void attachToScrollView();
    void detachFromScrollView();

    std::vector<Item> items_;
    Ref<ScrollView> scrollView_;
};

}  // namespace engine
