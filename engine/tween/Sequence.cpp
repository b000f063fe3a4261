/*
 * Builds a timeline of nested tweens and callbacks, then moves them whenever the sequence's own
 * clock moves. Building calls pass canChange() and insert into steps_, while duration_ and
 * lastStart_ record where the next append or join lands. Forward play in render() drives nested
 * tweens with goTo(), so callbacks run; return legs and silent jumps use seekSteps(), which only
 * sets positions. steps_ must stay sorted by start, because the forward walks stop at the first
 * step still in the future.
 */
#include "engine/tween/Sequence.hpp"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.hpp"

namespace engine {

Sequence::Sequence() = default;

Sequence::~Sequence() = default;

bool Sequence::animates(const Object& object) const {
    if (isOwnTarget(object)) return true;
    return std::any_of(steps_.begin(), steps_.end(), [&](const Step& s) {
        return s.tween && !s.tween->killed_ && s.tween->animates(object);
    });
}

// A killed nested tween no longer counts, so losing its target leaves the rest of the sequence
// playing.
bool Sequence::targetsAlive() const {
    if (!Tween::targetsAlive()) return false;
    return std::all_of(steps_.begin(), steps_.end(), [](const Step& s) {
        return !s.tween || s.tween->killed_ || s.tween->targetsAlive();
    });
}

// started_ is set before the first render, so a callback that calls append() is refused and cannot
// invalidate the iterators render() holds. Nested sequences are frozen because the parent took
// their length into its duration_ on adoption.
bool Sequence::canChange(const char* what) const {
    if (hasStarted() || isNested() || !isActive()) {
        log().warn("sequence '{}': {} refused, the sequence {}", id(), what,
                   !isActive() ? "was killed" : (isNested() ? "is nested" : "already started"));
        return false;
    }
    return true;
}

double Sequence::validTime(double seconds, const char* what) const {
    if (seconds >= 0.0 && std::isfinite(seconds)) return seconds;
    log().warn("sequence '{}': {} at {} s is not a time; using 0", id(), what, seconds);
    return 0.0;
}

bool Sequence::adopt(Tween& tween) {
    const char* problem = nullptr;
    if (&tween == this) {
        problem = "it is the sequence itself";
    } else if (tween.parent_ != nullptr) {
        problem = "it is already in a sequence";
    } else if (tween.killed_) {
        problem = "it was killed";
    } else if (tween.started_ || tween.elapsed_ > 0.0) {
        problem = "it already started";
    } else if (tween.loops_ < 0) {
        problem = "it loops forever";
    }
    // addTween() calls shared_from_this(), which throws when no shared_ptr owns the tween.
    if (problem == nullptr && tween.weak_from_this().expired()) {
        problem = "it was not made by a tween manager";
    }
    for (const Tween* p = this; problem == nullptr && p != nullptr; p = p->parent_) {
        if (p == &tween) problem = "it holds this sequence";
    }
    if (problem != nullptr) {
        log().warn("sequence '{}': cannot take tween '{}': {}", id(), tween.id(), problem);
        return false;
    }
    tween.parent_ = this;
    return true;
}

void Sequence::place(Step step) {
    // upper_bound lands after equal starts: with steps at 0, 1 and 1, a new one at 1 goes last.
    auto at = std::upper_bound(steps_.begin(), steps_.end(), step.start,
                               [](double t, const Step& s) { return t < s.start; });
    steps_.insert(at, std::move(step));
}

void Sequence::addTween(double start, Tween& tween) {
    if (!adopt(tween)) return;
    Step step;
    step.start = start;
    step.tween = tween.shared_from_this();
    place(std::move(step));
    lastStart_ = start;
    // Joining a 3 s tween to a 1 s one at 0 raises the length to 3; joining a 0.5 s one leaves it
    // at 1.
    duration_ = std::max(duration_, start + tween.totalDuration());
}

void Sequence::addCallback(double start, Callback fn) {
    Step step;
    step.start = start;
    step.callback = std::move(fn);
    place(std::move(step));
    lastStart_ = start;
    duration_ = std::max(duration_, start);
}

Sequence& Sequence::append(Tween& tween) {
    if (canChange("append")) addTween(duration_, tween);
    return *this;
}

Sequence& Sequence::join(Tween& tween) {
    if (canChange("join")) addTween(lastStart_, tween);
    return *this;
}

Sequence& Sequence::insert(double atSeconds, Tween& tween) {
    if (canChange("insert")) addTween(validTime(atSeconds, "insert"), tween);
    return *this;
}

Sequence& Sequence::appendInterval(double seconds) {
    if (!canChange("appendInterval")) return *this;
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) {
        log().warn("sequence '{}': interval of {} s ignored", id(), seconds);
        return *this;
    }
    // The pause counts as the last step though none is stored: with duration_ at 2, a 0.5 s pause
    // makes join() start at 2 and append() at 2.5.
    lastStart_ = duration_;
    duration_ += seconds;
    return *this;
}

Sequence& Sequence::appendCallback(Callback fn) {
    if (canChange("appendCallback")) addCallback(duration_, std::move(fn));
    return *this;
}

Sequence& Sequence::insertCallback(double atSeconds, Callback fn) {
    if (canChange("insertCallback")) {
        addCallback(validTime(atSeconds, "insertCallback"), std::move(fn));
    }
    return *this;
}

void Sequence::render(double from, double to, bool backward, bool silent) {
    if (backward || silent) {
        seekSteps(to);
        return;
    }
    // Walk the frame's span in pieces that end where a step starts or ends, so that every
    // step sees the world the earlier steps left behind, whatever the frame's length.
    // A kept buffer: a sequence steps every frame, and this spares an allocation each time.
    std::vector<double>& marks = marks_;
    marks.clear();
    for (const Step& s : steps_) {
        const double end = s.tween ? s.start + s.tween->totalDuration() : s.start;
        for (double t : {s.start, end}) {
            // For tweens at 0..1 and 1..2 and a frame from 0.9 to 1.2, the marks are 1.0 and 1.2:
            // the first tween ends and the second starts at 1.0, then the second moves on to 0.2.
            if (t > from + kTweenTimeEpsilon && t < to - kTweenTimeEpsilon) marks.push_back(t);
        }
    }
    std::sort(marks.begin(), marks.end());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    marks.push_back(to);

    for (double mark : marks) {
        for (Step& s : steps_) {
            if (s.start > mark + kTweenTimeEpsilon) break;
            if (s.tween) {
                Tween& t = *s.tween;
                if (t.killed_ || t.finished_) continue;
                t.goTo(mark - s.start);
            } else if (!s.fired) {
                s.fired = true;
                if (s.callback) {
                    Callback copy = s.callback;
                    copy();
                }
            }
            // The step just run may have killed this sequence or a parent, and later steps must
            // then stay untouched.
            if (!isActive()) return;
        }
    }
}

void Sequence::seekSteps(double to) {
    // Steps that have not begun go back to their start first, latest first; then the others
    // are put in place in time order, so where two steps move one property the one that began
    // last decides its value, as it would have when playing.
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
        if (it->start > to + kTweenTimeEpsilon) {
            if (it->tween && !it->tween->killed_) it->tween->seek(0.0);
            it->fired = false;
        }
    }
    for (Step& s : steps_) {
        if (s.start > to + kTweenTimeEpsilon) break;
        if (s.tween && !s.tween->killed_) s.tween->seek(to - s.start);
        // Marked without calling the callback, so a later forward walk does not run it late.
        s.fired = true;
    }
}

// A return leg begins from the end state the forward leg left, so nothing is reset for it. Before
// a forward leg the callbacks are armed again and the nested clocks go to 0; otherwise render()
// would skip those tweens as finished.
void Sequence::onLoopRestart(bool nextBackward) {
    if (nextBackward) return;
    for (Step& s : steps_) {
        s.fired = false;
        if (s.tween) s.tween->rewind();
    }
}

}  // namespace engine
