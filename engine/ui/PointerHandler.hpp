#pragma once

// PointerHandler is what a component implements to hear the finger. The input system calls
// it on live components of the object whose collider the finger went down on:
//   onPress(true)    the finger went down on this object;
//   onPress(false)   the finger that went down here was lifted (wherever it is now);
//   onClick()        it was lifted over this object again without having dragged;
//   onPressDragged() the finger that went down here moved past the drag threshold: the press
//                    is a drag now (of a list or a page) and no click will follow;
// and on the *drag receiver*: the nearest object, from the pressed one up through its
// parents, that has a live handler answering receivesDrag() true (a drag object, a scroll
// view, a page strip), so dragging a button inside a list scrolls the list:
//   onDragTargetPress(pressed)  the finger went down on (or was lifted from) the receiver or
//                               an object below it;
//   onDragStart()  the finger moved past the drag threshold (a click can no longer happen);
//   onDrag(delta)  the finger moved by delta reference units since the last call (the first
//                  call carries the whole movement since the press);
//   onDragEnd()    the finger was lifted after a drag, before onPress(false).
// Every method does nothing by default. Handlers may change the scene freely.

#include "engine/scene/Math.hpp"

namespace engine {

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;

    virtual void onPress(bool /*pressed*/) {}
    virtual void onClick() {}
    virtual void onPressDragged() {}
    // Tells whether drags that start on this object or below it come here.
    virtual bool receivesDrag() const { return false; }
    virtual void onDragTargetPress(bool /*pressed*/) {}
    virtual void onDragStart() {}
    virtual void onDrag(Vec2 /*delta*/) {}
    virtual void onDragEnd() {}
};

}  // namespace engine
