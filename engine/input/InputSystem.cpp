/*
 * Turns queued finger events into handler calls once per input stage. A press hit-tests the scene
 * and remembers two targets, the object hit and the nearest drag receiver at or above it; later
 * moves and the release go to those two, wherever the finger is. They are kept as Ref, so a target
 * destroyed between events reads as null, and each() then does nothing. Hovering needs its own hit
 * test only when the last position came from an event without a press.
 */
#include "engine/input/InputSystem.hpp"

#include <tuple>

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Collider.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/PointerHandler.hpp"
#include "engine/ui/UiScan.hpp"

namespace engine {

namespace {

// Calls `fn` on every live handler of `object`, from a snapshot taken first.
template <class Fn>
void each(SceneObject* object, Fn fn) {
    if (object == nullptr) return;
    // A handler may destroy or switch off its neighbours, so each one is looked up again through
    // its Ref and checked just before its call.
    std::vector<Ref<Component>> handlers;
    for (PointerHandler* h : object->getComponents<PointerHandler>()) {
        if (auto* c = dynamic_cast<Component*>(h)) handlers.emplace_back(c);
    }
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        if (c == nullptr || !c->isLive()) continue;
        fn(*dynamic_cast<PointerHandler*>(c));
    }
}

}  // namespace

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    hook_ = engine_.addStageHook(Stage::Input, [this] { process(); });
}

InputSystem::~InputSystem() {
    engine_.removeStageHook(hook_);
}

Collider* InputSystem::hitTest(Vec2 point) const {
    const UiScan scan = UiScan::of(engine_);
    const UiScan::ColliderEntry* best = nullptr;
    // Tuples compare from left to right: a widget of depth 0 in a panel of depth 2 beats one of
    // depth 9 in a panel of depth 1.
    auto key = [&scan](const UiScan::ColliderEntry& e) {
        return std::make_tuple(scan.panelDepth(e.panel), scan.panelOrder(e.panel), e.depth,
                               e.order);
    };
    for (const UiScan::ColliderEntry& e : scan.colliders) {
        if (!e.collider->containsPoint(point)) continue;
        // A negative index means the collider has no panel, so there is no clip to test.
        if (e.panel >= 0 &&
            !scan.panels[static_cast<std::size_t>(e.panel)].panel->showsPoint(point)) {
            continue;
        }
        // Equal keys: the later entry (a later component of the same object) wins.
        if (best == nullptr || !(key(e) < key(*best))) best = &e;
    }
    return best != nullptr ? best->collider : nullptr;
}

SceneObject* InputSystem::objectAt(Vec2 point) const {
    Collider* c = hitTest(point);
    return c != nullptr ? &c->gameObject() : nullptr;
}

SceneObject* InputSystem::findDragReceiver(SceneObject* object) const {
    for (SceneObject* o = object; o != nullptr; o = o->parent()) {
        for (PointerHandler* h : o->getComponents<PointerHandler>()) {
            auto* c = dynamic_cast<Component*>(h);
            // One live handler that wants drags is enough to choose the object; each() then calls
            // all its live handlers, including those that do not.
            if (c != nullptr && c->isLive() && h->receivesDrag()) return o;
        }
    }
    return nullptr;
}

void InputSystem::process() {
    // Handlers may queue more events (a scripted tap inside a click): those wait for the next
    // frame, so one frame never loops on itself.
    std::vector<Event> events;
    events.swap(queue_);
    hoverStale_ = false;
    for (const Event& e : events) {
        switch (e.kind) {
            case Kind::Press:
                handlePress(e.at);
                break;
            case Kind::Move:
                handleMove(e.at);
                break;
            case Kind::Release:
                handleRelease(e.at, true);
                break;
            case Kind::Cancel:
                handleRelease(position_, false);
                break;
        }
    }
    // A mouse sends many moves a frame; only where it ended up matters for hovering.
    if (hoverStale_) hovered_ = objectAt(position_);
}

void InputSystem::handlePress(Vec2 at) {
    // Ends the earlier press before its state is overwritten, so its handlers still get their
    // onPress(false).
    if (down_) handleRelease(position_, false);
    position_ = at;
    pressPosition_ = at;
    lastDragPosition_ = at;
    down_ = true;
    dragging_ = false;
    SceneObject* hit = objectAt(at);
    hovered_ = hit;
    hoverStale_ = false;
    pressed_ = hit;
    dragReceiver_ = findDragReceiver(hit);
    each(hit, [](PointerHandler& h) { h.onPress(true); });
    each(dragReceiver_.get(), [](PointerHandler& h) { h.onDragTargetPress(true); });
}

void InputSystem::handleMove(Vec2 at) {
    position_ = at;
    if (!down_) {
        hoverStale_ = true;
        return;
    }
    if (!dragging_) {
        // With the threshold at 40, a press at (0, 0) moved to (40, 0) is still no drag. Moving on
        // to (50, 0) starts one, and the first onDrag gets 50, as lastDragPosition_ has stayed at
        // the press point.
        if ((at - pressPosition_).length() <= dragThreshold_) return;
        dragging_ = true;
        each(pressed_.get(), [](PointerHandler& h) { h.onPressDragged(); });
        each(dragReceiver_.get(), [](PointerHandler& h) { h.onDragStart(); });
    }
    const Vec2 delta = at - lastDragPosition_;
    lastDragPosition_ = at;
    if (delta.x == 0.0f && delta.y == 0.0f) return;
    each(dragReceiver_.get(), [delta](PointerHandler& h) { h.onDrag(delta); });
}

void InputSystem::handleRelease(Vec2 at, bool allowClick) {
    if (!down_) {
        position_ = at;
        hoverStale_ = true;
        return;
    }
    // Must run while down_ is still set: a release far from the last position then counts as a
    // drag and gives no click.
    if (at != position_) handleMove(at);
    down_ = false;
    SceneObject* pressed = pressed_.get();
    SceneObject* receiver = dragReceiver_.get();
    const bool dragged = dragging_;
    if (dragged) each(receiver, [](PointerHandler& h) { h.onDragEnd(); });
    each(pressed, [](PointerHandler& h) { h.onPress(false); });
    each(receiver, [](PointerHandler& h) { h.onDragTargetPress(false); });
    // Tested after the calls above, so anything they hid or moved counts for both hovering and the
    // click.
    SceneObject* under = objectAt(at);
    hovered_ = under;
    hoverStale_ = false;
    if (allowClick && !dragged && pressed != nullptr && under == pressed) {
        each(pressed, [](PointerHandler& h) { h.onClick(); });
    }
    pressed_.reset();
    dragReceiver_.reset();
    dragging_ = false;
}

}  // namespace engine
