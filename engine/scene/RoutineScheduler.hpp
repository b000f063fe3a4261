#pragma once

// The engine's list of started routines and the rules for resuming them. Internal to the
// scene code: components start routines, the engine asks the scheduler to resume the ready
// ones at the routine stage and at the end of the frame. A task whose frame is running is
// never destroyed under itself: stopping it then only marks it, and the frame goes once it
// suspends.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Routine.hpp"

namespace engine {

class Component;
class Engine;

namespace detail {

// Where in the frame the engine is; a wait records it to know when it may resume.
enum class FramePhase {
    Outside,
    Posted,
    Input,
    Start,
    Update,
    Routines,
    Tweens,
    LateUpdate,
    Draw,
    EndOfFrame
};

struct RoutineTask {
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;  // cleared when the owner stops its routines for good
    std::coroutine_handle<RoutinePromise> root;
    std::coroutine_handle<> leaf;  // the frame that is suspended on a wait

    WaitKind kind = WaitKind::None;
    double until = 0.0;
    std::function<bool()> predicate;
    std::int64_t suspendFrame = 0;
    FramePhase suspendPhase = FramePhase::Outside;

    bool running = false;
    bool stopRequested = false;
    bool failed = false;
    bool finished = false;

    // Records the wait the leaf frame h suspends on.
    void suspend(WaitKind k, double seconds, std::function<bool()> pred, std::coroutine_handle<> h);
};

class RoutineScheduler {
  public:
    explicit RoutineScheduler(Engine& engine) : engine_(engine) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Takes the routine's frame and runs it up to its first suspension; returns its task
    // (already finished when the body did not suspend). An empty routine gives nullptr.
    std::shared_ptr<RoutineTask> start(Routine routine, Component* owner);
    // Stops the task: destroys its frame now, or after it suspends if it is running.
    void stop(RoutineTask& task);
    // Resumes every task waiting on seconds, frames or predicates that is due.
    void resumeTimed();
    // Resumes every task waiting on the end of the frame that was suspended before it.
    void resumeEndOfFrame();
    // Stops every task (engine teardown).
    void stopAll();
    // Returns how many tasks are alive.
    std::size_t runningCount() const;

    void setPhase(FramePhase phase) { phase_ = phase; }
    FramePhase phase() const { return phase_; }
    Engine& engine() const { return engine_; }

  private:
    bool isDue(const RoutineTask& task, bool endOfFrame) const;
    void resume(RoutineTask& task);
    void finish(RoutineTask& task);
    void resumeWhere(bool endOfFrame);
    void compact();

    Engine& engine_;
    std::vector<std::shared_ptr<RoutineTask>> tasks_;
    FramePhase phase_ = FramePhase::Outside;
    int walking_ = 0;
    std::size_t finishedCount_ = 0;
};

}  // namespace detail
}  // namespace engine
