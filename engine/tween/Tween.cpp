/*
 * Runs the clock of one tween: a time becomes a delay, a loop number and a position inside that
 * loop, which goes to render(). Forward steps enter through goTo(), which wraps advance() and then
 * carries out what callbacks requested meanwhile; seek() sets the same state directly, without
 * callbacks. Both paths must leave elapsed_, completedLoops_ and finished_ in agreement, since a
 * step may continue from where a seek stopped. Startup, rendering and callbacks can all kill the
 * tween, so advance() tests isActive() again before going on.
 */
#include "engine/tween/Tween.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/Log.hpp"
#include "engine/scene/Object.hpp"

namespace engine {

namespace {

// A single step never walks more loops than this; a huge step over tiny loops skips the ones
// in between (their loop callbacks do not run) instead of freezing the frame.
constexpr int kMaxLoopsPerStep = 1000;

void fire(const Tween::Callback& callback) {
    if (!callback) return;
    // A copy, because the callback may replace itself on the tween while it runs.
    Tween::Callback copy = callback;
    copy();
}

}  // namespace

Tween::Tween() = default;

Tween::~Tween() = default;

// The delay counts once, not per loop: a 0.5 s delay and 3 loops of 2 s give 6.5 s.
double Tween::totalDuration() const {
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return delay_ + duration() * static_cast<double>(loops_);
}

bool Tween::animates(const Object& object) const {
    return isOwnTarget(object);
}

bool Tween::targetsAlive() const {
    // hasTarget_ tells a destroyed target from one that was never set, as get() gives nullptr for
    // both.
    if (hasTarget_ && target_.get() == nullptr) return false;
    return std::all_of(bindings_.begin(), bindings_.end(),
                       [](const Ref<const Object>& r) { return r.get() != nullptr; });
}

bool Tween::isOwnTarget(const Object& object) const {
    return hasTarget_ && target_.get() == &object;
}

Tween& Tween::root() {
    Tween* t = this;
    while (t->parent_ != nullptr)
        t = t->parent_;
    return *t;
}

void Tween::loseTarget() {
    Tween& outer = root();
    if (outer.killed_) return;
    log().debug("tween '{}' dies with its destroyed target", outer.id_);
    // isActive() looks up through parent_, so this one flag stops every tween nested below.
    outer.killed_ = true;
}

void Tween::assignDelay(double seconds) {
    if (started_ || parent_ != nullptr) {
        log().warn("tween '{}': delay changed after it started or joined a sequence; ignored", id_);
        return;
    }
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) {
        log().warn("tween '{}': delay {} is not a time; using 0", id_, seconds);
        seconds = 0.0;
    }
    delay_ = seconds;
}

void Tween::assignLoops(int count, LoopType type) {
    if (started_ || parent_ != nullptr) {
        log().warn("tween '{}': loops changed after it started or joined a sequence; ignored", id_);
        return;
    }
    if (count == 0) count = 1;
    if (count < 0) count = -1;
    loops_ = count;
    loopType_ = type;
}

void Tween::assignTarget(const Object* target) {
    target_ = Ref<const Object>(target);
    hasTarget_ = target != nullptr;
}

void Tween::assignBinding(const Object& anchor) {
    bindings_.emplace_back(&anchor);
}

void Tween::kill(bool complete) {
    if (killed_) return;
    if (complete && parent_ == nullptr) {
        // Completion has to wait until the current step returns, and the kill waits with it,
        // because complete() does nothing on a killed tween. A plain kill takes effect at once,
        // even in mid-step.
        if (running_) {
            pendingComplete_ = true;
            pendingKill_ = true;
            return;
        }
        this->complete();
    }
    killed_ = true;
}

void Tween::complete() {
    if (killed_) return;
    if (parent_ != nullptr) {
        log().warn("tween '{}' is inside a sequence; complete the sequence instead", id_);
        return;
    }
    if (running_) {
        pendingComplete_ = true;
        return;
    }
    if (finished_) return;
    // An endless tween ends with the loop it is in.
    if (loops_ < 0) loops_ = completedLoops_ + 1;
    // Zero-length loops advance a bounded number per step, so a huge count takes a few steps;
    // a tween that restarts itself from onComplete has its clock set back and ends the walk.
    const double end = totalDuration();
    // Each goTo() plays at most 1000 zero-length loops, so 2500 of them take three calls: 1000,
    // 1000 and 500.
    const std::uint64_t rewinds = rewinds_;
    while (!finished_ && !killed_ && rewinds_ == rewinds)
        goTo(end);
}

void Tween::pause() {
    paused_ = true;
}

void Tween::play() {
    paused_ = false;
}

void Tween::restart() {
    if (killed_ || parent_ != nullptr) {
        log().warn("tween '{}' cannot restart: {}", id_,
                   killed_ ? "it was killed" : "it is nested");
        return;
    }
    if (running_) {
        pendingRestart_ = true;
        return;
    }
    rewind();
    paused_ = false;
}

void Tween::goTo(double time) {
    if (killed_ || finished_) return;
    running_ = true;
    advance(time);
    // Cleared before runDeferred(), or the complete() and restart() called there would only queue
    // themselves again.
    running_ = false;
    runDeferred();
}

void Tween::runDeferred() {
    // Completion goes before the kill that would block it. Restart goes last and is refused if the
    // tween was killed.
    if (pendingComplete_) {
        pendingComplete_ = false;
        complete();
    }
    if (pendingKill_) {
        pendingKill_ = false;
        killed_ = true;
    }
    if (pendingRestart_) {
        pendingRestart_ = false;
        restart();
    }
}

void Tween::advance(double time) {
    // Written as a negation so that NaN is caught too; the clock never runs backwards here. A
    // sequence can pass a time slightly below 0 for a step that starts within the tolerance after
    // a mark.
    if (!(time >= elapsed_)) time = elapsed_;
    const double previous = elapsed_;
    elapsed_ = time;
    if (time < delay_ - kTweenTimeEpsilon) return;
    if (!started_) {
        started_ = true;
        onStartup();
        if (!isActive()) return;
    }
    auto backwardLoop = [this](std::int64_t loop) {
        return loopType_ == LoopType::Yoyo && loop % 2 == 1;
    };
    const double d = duration();
    const double pos1 = time - delay_;
    // The step that crosses the delay starts its first loop at 0: with a 0.5 s delay, going from
    // 0.4 to 0.6 gives pos0 = 0 and pos1 = 0.1.
    const double pos0 = std::max(previous - delay_, 0.0);
    bool ended = false;

    if (d <= 0.0) {
        // A zero-length loop ends as soon as it is reached; an endless one plays one loop per
        // step so it cannot hold up the frame.
        for (int budget = kMaxLoopsPerStep; budget > 0; --budget) {
            render(0.0, 0.0, backwardLoop(completedLoops_), false);
            if (!isActive()) return;
            ++completedLoops_;
            if (loops_ >= 0 && completedLoops_ >= loops_) {
                ended = true;
                break;
            }
            onLoopRestart(backwardLoop(completedLoops_));
            if (!isActive() || loops_ < 0) break;
        }
    } else {
        // Capped well inside the 64-bit range, which no real clock gets near.
        const double reached = std::min(std::floor((pos1 + kTweenTimeEpsilon) / d), 1e18);
        // With 5000 endless loops of 1 ms reached in one step from 0, skipTo is 4999, so only the
        // last full loop is played. For a finite count the cap at loops_ - 1 leaves the final loop
        // to be played, so the tween still ends normally.
        if (reached - static_cast<double>(completedLoops_) > kMaxLoopsPerStep) {
            std::int64_t skipTo = static_cast<std::int64_t>(reached) - 1;
            if (loops_ >= 0) skipTo = std::min<std::int64_t>(skipTo, loops_ - 1);
            if (skipTo > completedLoops_) {
                completedLoops_ = skipTo;
                onLoopRestart(backwardLoop(completedLoops_));
                if (!isActive()) return;
            }
        }
        while (true) {
            const double loopStart = static_cast<double>(completedLoops_) * d;
            const double loopEnd = loopStart + d;
            const bool reachesEnd = pos1 >= loopEnd - kTweenTimeEpsilon;
            // With d = 1 and a step from 0.8 to 1.3, loop 0 renders 0.8 to 1 and loop 1 renders 0
            // to 0.3. If loop 1 is a yoyo return leg, it renders 1 to 0.7 instead.
            const double from = std::clamp(pos0 - loopStart, 0.0, d);
            const double to = reachesEnd ? d : std::clamp(pos1 - loopStart, 0.0, d);
            const bool backward = backwardLoop(completedLoops_);
            render(backward ? d - from : from, backward ? d - to : to, backward, false);
            if (!isActive()) return;
            if (!reachesEnd) break;
            ++completedLoops_;
            if (loops_ >= 0 && completedLoops_ >= loops_) {
                ended = true;
                break;
            }
            onLoopRestart(backwardLoop(completedLoops_));
            if (!isActive()) return;
            // A step that stops right on a loop boundary leaves the end position showing; going
            // round again would draw the next loop's first position over it at once.
            if (pos1 <= loopEnd + kTweenTimeEpsilon) break;
        }
    }
    fire(onUpdate_);
    // A kill from onUpdate stops the tween here, so onComplete does not run.
    if (!isActive()) return;
    if (ended) finish();
}

void Tween::finish() {
    // Set first, so isComplete() is already true inside onComplete. A nested tween is not
    // auto-killed below, because its sequence may still rewind it or seek it back.
    finished_ = true;
    fire(onComplete_);
    // A callback that restarts the tween keeps it alive.
    if (finished_ && !pendingRestart_ && parent_ == nullptr && autoKill_) killed_ = true;
}

void Tween::seek(double time) {
    if (!isActive()) return;
    time = std::max(time, 0.0);
    elapsed_ = time;
    finished_ = false;
    if (time < delay_ - kTweenTimeEpsilon) {
        completedLoops_ = 0;
        // Drawn as the return leg at position 0, so even a zero-length tween shows its start.
        if (started_) render(0.0, 0.0, true, true);
        return;
    }
    if (!started_) {
        started_ = true;
        onStartup();
        if (!isActive()) return;
    }
    auto backwardLoop = [this](std::int64_t loop) {
        return loopType_ == LoopType::Yoyo && loop % 2 == 1;
    };
    const double d = duration();
    const double pos = time - delay_;
    if (d <= 0.0) {
        // The last loop decides which end is shown: with two yoyo loops, loop 1 is a return leg,
        // so the start is drawn.
        const std::int64_t done = loops_ >= 0 ? loops_ : 1;
        completedLoops_ = done;
        finished_ = loops_ >= 0;
        render(0.0, 0.0, backwardLoop(done - 1), true);
        return;
    }
    std::int64_t loop =
        static_cast<std::int64_t>(std::min(std::floor((pos + kTweenTimeEpsilon) / d), 1e18));
    bool atEnd = false;
    // The exact end belongs to the last loop, not to one past it. With d = 1 and 2 yoyo loops,
    // time 2 gives loop 1 with local = 1, drawn backward at position 0.
    if (loops_ >= 0 && loop >= loops_) {
        loop = loops_ - 1;
        atEnd = true;
    }
    const double local = atEnd ? d : std::clamp(pos - static_cast<double>(loop) * d, 0.0, d);
    const bool backward = backwardLoop(loop);
    render(backward ? d - local : local, backward ? d - local : local, backward, true);
    completedLoops_ = atEnd ? loops_ : loop;
    finished_ = atEnd;
}

// started_ stays set, so onStartup() does not run again and the replay uses the start values read
// the first time. The delay does play again, as elapsed_ returns to 0. Calling onLoopRestart()
// lets a sequence rewind its nested steps as well.
void Tween::rewind() {
    ++rewinds_;
    elapsed_ = 0.0;
    completedLoops_ = 0;
    finished_ = false;
    onLoopRestart(false);
}

}  // namespace engine
