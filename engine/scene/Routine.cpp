/*
 * Connects coroutine suspension to the scheduler's task. A wait records its condition and its
 * frame in the task; awaiting a child makes the child the leaf, and the child's end hands the leaf
 * back to its parent. The whole chain shares one task pointer, passed down at each await, so the
 * scheduler resumes only the innermost frame.
 */
#include "engine/scene/Routine.hpp"

#include <exception>

#include "engine/log/Log.hpp"
#include "engine/scene/RoutineScheduler.hpp"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    detail::RoutineTask* task = parent.promise().task;
    child.promise().task = task;
    child.promise().continuation = parent;
    if (task != nullptr) {
        task->leaf = child;
        task->kind = detail::WaitKind::None;
    }
    // Symmetric transfer: the child runs now, inside the parent's resume.
    return child;
}

namespace detail {

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> h) noexcept {
    RoutinePromise& p = h.promise();
    // A root has no continuation, and a failed child must not wake its parent. Both return control
    // to the scheduler's resume(), which then finishes the task.
    if (p.continuation && p.task != nullptr && !p.task->failed) {
        p.task->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

void RoutinePromise::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        log().error("routine stopped by an exception: {}", e.what());
    } catch (...) {
        log().error("routine stopped by an exception of unknown type");
    }
    // The exception goes no further than this: a try block around the parent's co_await never sees
    // it, and the whole chain ends.
    if (task != nullptr) task->failed = true;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> h) {
    if (RoutineTask* task = h.promise().task) task->suspend(kind, seconds, std::move(predicate), h);
}

}  // namespace detail

detail::WaitAwaiter waitSeconds(double seconds) {
    return {detail::WaitKind::Seconds, seconds, {}};
}

detail::WaitAwaiter waitRealSeconds(double seconds) {
    return {detail::WaitKind::RealSeconds, seconds, {}};
}

detail::WaitAwaiter nextFrame() {
    return {detail::WaitKind::NextFrame, 0.0, {}};
}

detail::WaitAwaiter endOfFrame() {
    return {detail::WaitKind::EndOfFrame, 0.0, {}};
}

detail::WaitAwaiter detail::makeWaitUntil(std::function<bool()> predicate) {
    return {detail::WaitKind::Until, 0.0, std::move(predicate)};
}

bool RoutineHandle::isRunning() const {
    auto t = task_.lock();
    // A routine that stopped itself reads as not running although its body continues to the next
    // suspension.
    return t && !t->finished && !t->stopRequested;
}

void RoutineHandle::stop() {
    // The locked pointer keeps the task alive while stop() destroys the frame and runs its locals'
    // destructors.
    if (auto t = task_.lock()) {
        if (!t->finished && t->scheduler != nullptr) t->scheduler->stop(*t);
    }
}

}  // namespace engine
