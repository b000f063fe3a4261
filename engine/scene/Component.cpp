/*
 * Turns changes in a component's own flag and its object's active state into hook calls, and ties
 * routines to the component that started them. refresh() compares the present state with what the
 * hooks were last told and makes the missing calls. Awakening registers the component with the
 * engine, and becoming live queues it for start, which the frame loop runs later. destroy() merely
 * queues the component; dying_ is set when the engine carries that out, and from then on refresh()
 * does nothing.
 */
#include "engine/scene/Component.hpp"

#include <stdexcept>

#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/EngineCore.hpp"
#include "engine/scene/RoutineScheduler.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

namespace {
SceneObject& requireOwner() {
    if (detail::constructingOwner == nullptr) {
        throw std::logic_error("a component can only be made through SceneObject::addComponent");
    }
    return *detail::constructingOwner;
}
}  // namespace

// The base is built first, so requireOwner() throws before a null owner could be stored or read.
Component::Component() : Object(requireOwner().name()), owner_(detail::constructingOwner) {}

Component::~Component() = default;

Engine& Component::engine() const {
    return owner_->engine();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refresh();
}

bool Component::isLive() const {
    return enabled_ && !dying_ && owner_->activeInHierarchy();
}

void Component::refresh() {
    if (dying_) return;
    if (owner_->activeInHierarchy() && !awoken_) {
        runAwake();
        if (dying_) return;
    }
    const bool live = awoken_ && isLive();
    if (live && !liveNotified_) {
        // Set before the hook: if onEnable calls setEnabled(false), the nested refresh() sees a
        // live component going off and runs onDisable once.
        liveNotified_ = true;
        if (!started_ && !startQueued_) detail::EngineCore::queueStart(*this);
        onEnable();
    } else if (!live && liveNotified_) {
        liveNotified_ = false;
        onDisable();
    }
    // Routines belong to an active object; a disabled component on an active one keeps them.
    if (!owner_->activeInHierarchy() && !routines_.empty()) stopAllRoutines();
}

void Component::runAwake() {
    awoken_ = true;
    detail::EngineCore::registerComponent(*this);
    awake();
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (dying_ || !owner_->activeInHierarchy()) {
        log().warn("routine not started: object \"{}\" is inactive or being destroyed",
                   owner_->name());
        return {};
    }
    // Ended routines are forgotten here so the list stays as long as the running ones.
    std::erase_if(routines_, [](const auto& w) {
        auto t = w.lock();
        return !t || t->finished;
    });
    auto task = engine().routines().start(std::move(routine), this);
    return RoutineHandle(task);
}

void Component::stopRoutine(RoutineHandle& handle) {
    if (auto task = handle.task()) {
        // The owner check keeps another component's routine running, though the caller's handle is
        // emptied either way.
        if (task->owner == this && !task->finished) task->scheduler->stop(*task);
    }
    handle.reset();
}

void Component::stopAllRoutines() {
    // Stopping runs locals' destructors, which may start new routines here: those stay.
    auto running = std::move(routines_);
    // A moved-from vector has unspecified contents, so it is cleared before stopping can add new
    // routines.
    routines_.clear();
    for (auto& weak : running) {
        if (auto task = weak.lock()) {
            if (!task->finished) task->scheduler->stop(*task);
        }
    }
}

void Component::destroy() {
    if (isBeingDestroyed() || dying_) return;
    markDestroyRequested();
    detail::EngineCore::queueDestroy(*this);
}

}  // namespace engine
