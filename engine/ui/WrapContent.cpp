/*
 * Recycles a fixed set of child objects along one axis so that they can stand for a much longer
 * list. An item's row is never stored: it is derived from the item's local position, so moving an
 * item is what changes its row. reposition() builds the item list and the starting positions, and
 * wrap(), run again in every lateUpdate, shifts items by whole cycles and rebinds those that
 * moved. The enclosing scroll view gets its bounds through a provider installed here and removed
 * on disable.
 */
#include "engine/ui/WrapContent.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/UiBounds.hpp"

namespace engine {

float WrapContent::axisOf(const SceneObject& o) const {
    const Vec3 p = o.localPosition();
    return horizontal ? p.x : p.y;
}

void WrapContent::placeOnAxis(SceneObject& o, float value) const {
    Vec3 p = o.localPosition();
    (horizontal ? p.x : p.y) = value;
    o.setLocalPosition(p);
}

// Rounds to the nearest row, so small float drift does not change it: with itemSize 100, a
// position of -260 gives -2.6 and so row -3. The negated test also catches a NaN itemSize, which
// would otherwise reach lround.
int WrapContent::rowAt(float axisPosition) const {
    if (!(itemSize > 0.0f)) return 0;
    return static_cast<int>(std::lround(axisPosition / itemSize));
}

bool WrapContent::inRange(int row) const {
    // The two limits may be given in either order, and both ends are included.
    return !limited() ||
           (row >= std::min(minIndex, maxIndex) && row <= std::max(minIndex, maxIndex));
}

void WrapContent::bind(SceneObject& o, int slot) {
    if (onInitializeItem) onInitializeItem(o, slot, rowAt(axisOf(o)));
}

void WrapContent::start() {
    attachToScrollView();
    Layout::start();
}

void WrapContent::onDisable() {
    detachFromScrollView();
}

void WrapContent::lateUpdate() {
    // onDisable clears the reference, so this is where the layout attaches again once it runs
    // after being disabled. It also finds a scroll view that was not there at start.
    if (!scrollView_) attachToScrollView();
    wrap();
}

void WrapContent::attachToScrollView() {
    ScrollView* view = gameObject().getComponentInParent<ScrollView>();
    scrollView_ = view;
    if (view == nullptr) return;
    // The provider is stored in another object, so it holds a Ref and checks it on each call
    // instead of keeping a raw this pointer.
    Ref<Component> self(this);
    // The scroll view outlives nothing here: if this layout goes first the provider falls back
    // to measuring the widgets, as a scroll view does on its own.
    view->setBoundsProvider([self, view]() -> std::optional<Rect> {
        if (auto* me = dynamic_cast<WrapContent*>(self.get())) {
            // A limited list reports its whole virtual extent, while an endless live one reports
            // no bounds at all. Otherwise the widgets are measured.
            if (me->limited()) return me->listBounds();
            if (me->isLive()) return std::nullopt;
        }
        return widgetBounds(view->gameObject(), false);
    });
}

void WrapContent::detachFromScrollView() {
    if (ScrollView* view = scrollView_.get()) view->setBoundsProvider(nullptr);
    scrollView_.reset();
}

void WrapContent::reposition() {
    items_.clear();
    int slot = 0;
    for (SceneObject* c : gameObject().children()) {
        if (hideInactive && !c->activeSelf()) continue;
        // The slot counts only the children that were kept, so skipped inactive ones leave no gap.
        items_.push_back({Ref<SceneObject>(c), slot});
        const float along = static_cast<float>(slot) * itemSize;
        // Vertical lists run downwards, so slot 3 with itemSize 100 sits at -300 and shows row -3.
        placeOnAxis(*c, horizontal ? along : -along);
        ++slot;
    }
    // Binding waits until every item has been placed, so a callback that looks up another item by
    // row sees the new layout. Items whose starting row is out of range are not bound here.
    for (const Item& item : items_) {
        SceneObject* o = item.object.get();
        if (o != nullptr && inRange(rowAt(axisOf(*o)))) bind(*o, item.slot);
    }
    wrap();
    repositioned();
}

void WrapContent::wrap() {
    if (items_.empty() || !(itemSize > 0.0f)) return;
    const Panel* panel = Panel::find(gameObject());
    const Rect view = panel != nullptr ? panel->viewRect() : Rect::referenceScreen();
    // The window's centre is taken into the container's local space, where the item positions
    // live, so scrolling the container shifts this value.
    const Vec2 centre = worldToLocal(gameObject(), view.center());
    const float c = horizontal ? centre.x : centre.y;
    const float cycle = itemSize * static_cast<float>(items_.size());
    const float extent = cycle * 0.5f;
    for (const Item& item : items_) {
        SceneObject* o = item.object.get();
        if (o == nullptr) continue;
        float pos = axisOf(*o);
        bool moved = false;
        // Five items of 100 make a cycle of 500 and an extent of 250. With the centre at -300, an
        // item at 0 is 300 away, so the loop below takes it to -500, row -5. The range is tested
        // before each jump, so an item at the end of a limited list stays put.
        while (pos - c < -extent && inRange(rowAt(pos + cycle))) {
            pos += cycle;
            moved = true;
        }
        while (pos - c > extent && inRange(rowAt(pos - cycle))) {
            pos -= cycle;
            moved = true;
        }
        if (!moved) continue;
        placeOnAxis(*o, pos);
        bind(*o, item.slot);
    }
}

int WrapContent::realIndexOf(const SceneObject& item) const {
    for (const Item& i : items_) {
        if (i.object.get() == &item) return rowAt(axisOf(item));
    }
    return INT_MIN;
}

SceneObject* WrapContent::itemAt(int realIndex) const {
    for (const Item& i : items_) {
        SceneObject* o = i.object.get();
        if (o != nullptr && rowAt(axisOf(*o)) == realIndex) return o;
    }
    return nullptr;
}

std::optional<Rect> WrapContent::listBounds() const {
    if (!limited()) return std::nullopt;
    // How far an item's widgets reach around its own position, and the span of the items
    // across the axis, in the container's units.
    const float half = itemSize * 0.5f;
    // Half a slot to each side stands in until a real widget has been measured; the first
    // measurement replaces it rather than growing it.
    Rect reach{-half, -half, itemSize, itemSize};
    bool measured = false;
    float crossLow = 0.0f;
    float crossHigh = 0.0f;
    bool crossSet = false;
    for (const Item& i : items_) {
        SceneObject* o = i.object.get();
        if (o == nullptr || !o->activeInHierarchy()) continue;
        const Vec3 at = o->localPosition();
        if (const auto world = widgetBounds(*o)) {
            const Rect local = worldToLocal(gameObject(), *world);
            const Rect rel{local.x - at.x, local.y - at.y, local.width, local.height};
            if (!measured) {
                reach = rel;
                measured = true;
            } else {
                const float l = std::min(reach.left(), rel.left());
                const float b = std::min(reach.bottom(), rel.bottom());
                const float r = std::max(reach.right(), rel.right());
                const float t = std::max(reach.top(), rel.top());
                reach = {l, b, r - l, t - b};
            }
        }
        const float cross = horizontal ? at.y : at.x;
        crossLow = crossSet ? std::min(crossLow, cross) : cross;
        crossHigh = crossSet ? std::max(crossHigh, cross) : cross;
        crossSet = true;
    }
    // The span comes from the row limits, not from where the items are now, so it stays steady
    // while they wrap. Rows -9 to 0 with itemSize 100 and a reach of 50 each way cover -950 to 50.
    const float lowRow = static_cast<float>(std::min(minIndex, maxIndex)) * itemSize;
    const float highRow = static_cast<float>(std::max(minIndex, maxIndex)) * itemSize;
    Rect local;
    if (horizontal) {
        local = Rect::fromCorners({lowRow + reach.left(), crossLow + reach.bottom()},
                                  {highRow + reach.right(), crossHigh + reach.top()});
    } else {
        local = Rect::fromCorners({crossLow + reach.left(), lowRow + reach.bottom()},
                                  {crossHigh + reach.right(), highRow + reach.top()});
    }
    return localToWorld(gameObject(), local);
}

}  // namespace engine
