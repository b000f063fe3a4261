#include "engine/scene/RoutineScheduler.hpp"

#include <algorithm>
#include <exception>

#include "engine/log/Log.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Engine.hpp"

namespace engine::detail {

namespace {
// Frame times are sums of many small steps; a hair of slack keeps "3 frames of 0.1 s" equal
// to "0.3 s" instead of one frame late.
constexpr double kTimeSlack = 1e-9;
}  // namespace

void RoutineTask::suspend(WaitKind k, double seconds, std::function<bool()> pred,
                          std::coroutine_handle<> h) {
    const Time& t = scheduler->engine().time();
    kind = k;
    leaf = h;
    if (k == WaitKind::Until) {
        predicate = std::move(pred);
    } else if (predicate) {
        predicate = nullptr;
    }
    suspendFrame = t.frameCount;
    suspendPhase = scheduler->phase();
    if (k == WaitKind::Seconds) until = t.time + seconds;
    if (k == WaitKind::RealSeconds) until = t.unscaledTime + seconds;
}

RoutineScheduler::~RoutineScheduler() {
    stopAll();
}

std::shared_ptr<RoutineTask> RoutineScheduler::start(Routine routine, Component* owner) {
    if (!routine.valid()) return nullptr;
    auto task = std::make_shared<RoutineTask>();
    task->scheduler = this;
    task->owner = owner;
    task->root = routine.release();
    task->root.promise().task = task.get();
    task->leaf = task->root;
    tasks_.push_back(task);
    // Known to the owner before the body runs, so a body that deactivates its own object
    // stops itself like any other routine of the component.
    if (owner != nullptr) owner->routines_.push_back(task);
    resume(*task);
    return task;
}

void RoutineScheduler::stop(RoutineTask& task) {
    if (task.finished) return;
    task.stopRequested = true;
    if (!task.running) finish(task);
}

void RoutineScheduler::resume(RoutineTask& task) {
    task.running = true;
    task.kind = WaitKind::None;
    std::coroutine_handle<> leaf = task.leaf;
    leaf.resume();
    task.running = false;
    if (task.failed || task.stopRequested || task.root.done()) finish(task);
}

void RoutineScheduler::finish(RoutineTask& task) {
    if (task.finished) return;
    task.finished = true;
    ++finishedCount_;
    auto root = task.root;
    task.root = nullptr;
    task.leaf = nullptr;
    task.predicate = nullptr;
    task.owner = nullptr;
    // Destroying the root also destroys an awaited child: the child's Routine lives in the
    // root's frame. Locals' destructors may call back into the scheduler; finished is set.
    if (root) root.destroy();
}

bool RoutineScheduler::isDue(const RoutineTask& task, bool endOfFrame) const {
    const Time& t = engine_.time();
    if (task.kind == WaitKind::EndOfFrame) {
        return endOfFrame &&
               (task.suspendFrame < t.frameCount || task.suspendPhase < FramePhase::EndOfFrame);
    }
    if (endOfFrame || task.suspendFrame >= t.frameCount) return false;
    switch (task.kind) {
        case WaitKind::Seconds:
            return t.time + kTimeSlack >= task.until;
        case WaitKind::RealSeconds:
            return t.unscaledTime + kTimeSlack >= task.until;
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Until:
            return !task.predicate || task.predicate();
        case WaitKind::None:
        case WaitKind::EndOfFrame:
            break;
    }
    return false;
}

void RoutineScheduler::resumeWhere(bool endOfFrame) {
    struct WalkGuard {
        explicit WalkGuard(int& counter) : count(counter) { ++count; }
        ~WalkGuard() { --count; }
        int& count;
    };
    {
        WalkGuard walk(walking_);
        // Routines started during the walk wait for the next one.
        const std::size_t n = tasks_.size();
        for (std::size_t i = 0; i < n; ++i) {
            RoutineTask* task = tasks_[i].get();
            if (task->finished || task->running || task->kind == WaitKind::None) continue;
            bool due = false;
            try {
                due = isDue(*task, endOfFrame);
            } catch (const std::exception& e) {
                log().error("routine stopped: its wait condition threw: {}", e.what());
                stop(*task);
                continue;
            }
            if (due && !task->finished) resume(*task);
        }
    }
    if (walking_ == 0) compact();
}

void RoutineScheduler::resumeTimed() {
    resumeWhere(false);
}

void RoutineScheduler::resumeEndOfFrame() {
    resumeWhere(true);
}

void RoutineScheduler::stopAll() {
    // Destroying frames may start routines (a local's destructor); go round until none is left.
    for (int round = 0; round < 16; ++round) {
        auto snapshot = tasks_;
        bool any = false;
        for (auto& task : snapshot) {
            if (!task->finished) {
                any = true;
                stop(*task);
            }
        }
        if (!any) break;
    }
    if (walking_ == 0) compact();
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished; }));
}

void RoutineScheduler::compact() {
    if (finishedCount_ == 0) return;
    std::erase_if(tasks_, [](const auto& t) { return t->finished; });
    finishedCount_ = 0;
}

}  // namespace engine::detail
