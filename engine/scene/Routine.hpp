#pragma once

// Routines: C++20 coroutines that the engine resumes frame by frame, started on a component.
//
//   Routine Blink::flash() {
//       for (int i = 0; i < 3; ++i) {
//           co_await waitSeconds(0.5);  // game time
//           toggle();
//       }
//   }
//   startRoutine(flash());
//
// - startRoutine runs the body at once up to its first co_await.
// - The awaitables: waitSeconds (game time, scaled), waitRealSeconds (real time), nextFrame,
//   endOfFrame, waitUntil(predicate), and co_await of another Routine, which runs it as a
//   child and resumes the parent when the child ends. Except endOfFrame (same frame when
//   suspended before the end of the frame), every wait resumes in a later frame, never the one
//   it was started in, so a loop of waits can never spin inside one frame.
// - A routine stops when it reaches its end, when stopped through its handle or
//   stopAllRoutines, when its object goes inactive in the hierarchy, when its component is
//   destroyed, and when it throws (logged). A stopped routine's frame is destroyed: locals'
//   destructors run. A routine that stops itself keeps running to its next co_await.
// - Pitfall: a coroutine keeps its parameters by value in its frame, but a reference
//   parameter is just a reference. Never pass a temporary (or anything that may die before the
//   routine ends) to a routine parameter taken by reference; take parameters by value.
//   Likewise a lambda's captures live in the lambda, not in the frame: write routines as
//   member functions rather than as capturing lambdas called on the spot.
// - Pitfall of g++ 12: a temporary that is bound to a reference inside a co_await expression
//   (a lambda or std::function handed to a std::function parameter, an aggregate built in
//   place) is destroyed twice. Keep co_await operands plain: call routines with arguments by
//   value, and build anything with a destructor in a named local first. waitUntil refuses,
//   at compile time, a temporary predicate that would be hit by this.
// - Awaitables only work inside a Routine; co_await of them elsewhere does not compile.

#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
class Routine;

namespace detail {
struct RoutineTask;
class RoutineScheduler;

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until };

struct RoutinePromise;
}  // namespace detail

// The return type of every routine body. Move-only; owns the coroutine frame until it is
// started (startRoutine) or awaited by another routine.
class Routine {
  public:
    using promise_type = detail::RoutinePromise;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Tells whether this holds a body that has not finished.
    bool valid() const { return handle_ && !handle_.done(); }
    // Gives up the frame to the caller (the scheduler); this Routine is empty afterwards.
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    // Runs this routine as a child of the awaiting one; the frame stays owned here.
    ChildAwaiter operator co_await() & noexcept { return {handle_}; }
    ChildAwaiter operator co_await() && noexcept { return {handle_}; }

  private:
    Handle handle_ = nullptr;
};

namespace detail {

struct RoutinePromise {
    // User-declared on purpose: without it g++ 12 aggregate-initialises the promise from the
    // coroutine's arguments and refuses member-function routines.
    RoutinePromise() {}

    RoutineTask* task = nullptr;  // set when started or awaited; shared by the whole chain
    std::coroutine_handle<> continuation;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept;
        void await_resume() const noexcept {}
    };

    Routine get_return_object() {
        return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
};

// What a routine is waiting for; filled in by the awaitables below.
struct WaitAwaiter {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    std::function<bool()> predicate;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h);
    void await_resume() const noexcept {}
};

}  // namespace detail

// Waits the given game seconds (scaled by the time scale; 0 or less waits one frame).
detail::WaitAwaiter waitSeconds(double seconds);
// Waits the given real seconds, whatever the time scale.
detail::WaitAwaiter waitRealSeconds(double seconds);
// Waits until the routine stage of the next frame.
detail::WaitAwaiter nextFrame();
// Waits until the end of the current frame (after drawing; before deferred destroys).
detail::WaitAwaiter endOfFrame();
namespace detail {
WaitAwaiter makeWaitUntil(std::function<bool()> predicate);
}

// Waits, checking once per frame from the next one on, until the predicate answers true.
// A lambda written inside the co_await may capture only what needs no destructor (this,
// pointers, numbers); name a lambda that captures strings or shared pointers first (see the
// g++ 12 note above). A predicate that throws stops the routine.
template <class F>
detail::WaitAwaiter waitUntil(F&& predicate) {
    static_assert(
        std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
        "g++ 12 destroys temporaries inside a co_await twice: name this predicate "
        "in a local variable first, or capture only pointers and numbers");
    return detail::makeWaitUntil(std::function<bool()>(std::forward<F>(predicate)));
}

// Names one started routine. Cheap to copy; reads as not running once the routine ended or
// was stopped, or the engine is gone.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineTask> task) : task_(std::move(task)) {}

    // Tells whether the routine has started and not yet ended or been stopped.
    bool isRunning() const;
    // Stops the routine (no effect when it is not running).
    void stop();
    // Forgets the routine without stopping it.
    void reset() { task_.reset(); }

    // Returns the task, for the scheduler.
    std::shared_ptr<detail::RoutineTask> task() const { return task_.lock(); }

    bool operator==(const RoutineHandle& other) const { return task() == other.task(); }

  private:
    std::weak_ptr<detail::RoutineTask> task_;
};

}  // namespace engine
