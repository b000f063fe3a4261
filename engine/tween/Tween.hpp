#pragma once

// Tween is anything the tween manager plays: a property tween (PropertyTween) or a Sequence of
// them. It owns its own clock: an optional delay, then `loops` plays of `duration()` seconds,
// each from the start (Restart) or alternately backwards (Yoyo). The manager owns every tween
// that runs on its own; a Sequence owns the tweens nested in it.
//
// Contract, the parts game code leans on:
// - A tween is bound to its target and to any object given to bindTo(): once one of them is
//   destroyed the tween dies at the next step without completing, and it never touches the
//   dead object again. A sequence is bound to the targets of every tween nested in it.
// - Time moves only through the manager's step (or the parent sequence), never the wall clock.
// - Settings chain (`moveTo(obj, p, 1).setEase(Ease::OutExpo).setId("x")`). Delay, loops and
//   relative are fixed once the tween has started; later changes are refused and logged.
// - A reference to a tween stays valid until the manager's next step after the tween ended;
//   keep a TweenHandle (weak) to reach it later.
// - Callbacks may create, kill or complete tweens, this one included: changes to the tween
//   that is running are carried out as soon as its step returns.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Ref.hpp"

namespace engine {

// Tween times closer than this count as equal: a run of 1/60 s frames adds up to 0.9999999 s,
// and a one-second tween must still end on its sixtieth frame. Sequences use the same
// tolerance, so steps that meet within it meet exactly.
inline constexpr double kTweenTimeEpsilon = 1e-9;

class Object;
class Sequence;
class TweenManager;

// How a tween plays its second and later loops.
enum class LoopType : std::uint8_t {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // odd loops run back from the end value to the start value
};

class Tween : public std::enable_shared_from_this<Tween> {
  public:
    using Callback = std::function<void()>;

    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween();

    // Returns the id given with setId ("" by default).
    const std::string& id() const { return id_; }
    // Tells whether the tween has not been killed (a completed auto-kill tween is killed); a
    // nested tween is active while its sequence is.
    bool isActive() const { return !killed_ && (parent_ == nullptr || parent_->isActive()); }
    // Tells whether the tween is active, not paused and not complete.
    bool isPlaying() const { return isActive() && !paused_ && !finished_; }
    // Tells whether the tween played all its loops (or was completed).
    bool isComplete() const { return finished_; }
    // Tells whether the tween is paused.
    bool isPaused() const { return paused_; }
    // Tells whether the delay is over and the start values were read.
    bool hasStarted() const { return started_; }
    // Tells whether the tween was put inside a sequence (which then drives it).
    bool isNested() const { return parent_ != nullptr; }

    // Returns the seconds of one loop, without the delay.
    virtual double duration() const = 0;
    // Returns the delay before the first loop, in seconds.
    double delay() const { return delay_; }
    // Returns the number of loops (-1 forever).
    std::int64_t loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    // Returns delay plus every loop, in seconds; infinity when it loops forever.
    double totalDuration() const;
    // Returns the seconds played so far, the delay included.
    double elapsed() const { return elapsed_; }
    // Returns the number of loops played to their end.
    std::int64_t completedLoops() const { return completedLoops_; }
    // Tells whether the tween runs on real time instead of game time.
    bool usesRealTime() const { return realTime_; }
    // Tells whether the manager drops the tween once it completes (true by default).
    bool autoKill() const { return autoKill_; }
    // Returns the object the tween animates; nullptr when it has none or it was destroyed.
    const Object* target() const { return target_.get(); }

    // Tells whether this tween (or a tween nested in it) animates `object`.
    virtual bool animates(const Object& object) const;
    // Tells whether the target, every bound object and every nested tween's target are alive.
    virtual bool targetsAlive() const;

    // Stops the tween for good; with `complete` it first jumps to its end (see complete()).
    // Killing a nested tween only silences it inside its sequence.
    void kill(bool complete = false);
    // Jumps to the end: final values are set, callbacks on the way and onComplete run. A tween
    // that loops forever ends its current loop. Refused (logged) for a nested tween.
    void complete();
    // Holds the tween where it is until play(). A nested tween follows its sequence's clock;
    // pause the sequence instead.
    void pause();
    // Resumes a paused tween.
    void play();
    // Plays again from the start, delay included, keeping the start values read the first
    // time. Refused (logged) for a killed or nested tween.
    void restart();

  protected:
    Tween();

    // Settings behind the chained setters of TweenSettings; each logs and ignores bad input.
    void assignId(std::string id) { id_ = std::move(id); }
    void assignDelay(double seconds);
    void assignLoops(int count, LoopType type);
    void assignOnComplete(Callback fn) { onComplete_ = std::move(fn); }
    void assignOnUpdate(Callback fn) { onUpdate_ = std::move(fn); }
    void assignAutoKill(bool on) { autoKill_ = on; }
    void assignRealTime(bool on) { realTime_ = on; }
    void assignTarget(const Object* target);
    void assignBinding(const Object& anchor);

    // Called once when the delay is over, before the first render: read start values here.
    virtual void onStartup() {}
    // Shows the tween at position `to` of the current loop (0..duration()). `from` is where
    // the last render of this loop left it; `backward` is set on the return leg of a yoyo;
    // `silent` when jumping without running callbacks.
    virtual void render(double from, double to, bool backward, bool silent) = 0;
    // Called between loops; `nextBackward` tells whether the next loop is a yoyo return leg.
    virtual void onLoopRestart(bool nextBackward) { (void)nextBackward; }

    // Kills the outermost tween without completing it: a target was found destroyed.
    void loseTarget();
    // Tells whether `object` is this tween's own target.
    bool isOwnTarget(const Object& object) const;
    // Returns the outermost sequence holding this tween, or this tween.
    Tween& root();

  private:
    friend class Sequence;
    friend class TweenManager;

    // Moves the clock forward to `time` seconds (delay included), with callbacks.
    void goTo(double time);
    void advance(double time);
    // Puts the tween at `time` seconds without callbacks, backwards or forwards.
    void seek(double time);
    // Rewinds the clock to 0 without touching the animated values.
    void rewind();
    void finish();
    void runDeferred();

    std::string id_;
    double delay_ = 0.0;
    std::int64_t loops_ =
        1;  // wide, because completing an endless tween sets it past the loops played
    LoopType loopType_ = LoopType::Restart;
    Callback onComplete_;
    Callback onUpdate_;
    bool autoKill_ = true;
    bool realTime_ = false;
    bool hasTarget_ = false;
    Ref<const Object> target_;
    std::vector<Ref<const Object>> bindings_;

    double elapsed_ = 0.0;
    std::int64_t completedLoops_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool killed_ = false;
    bool paused_ = false;
    std::uint64_t rewinds_ = 0;  // counts restarts, so complete() notices one and stops
    Tween* parent_ = nullptr;    // the sequence this tween is nested in

    // Requests made from a callback while this tween is stepping.
    bool running_ = false;
    bool pendingComplete_ = false;
    bool pendingKill_ = false;
    bool pendingRestart_ = false;
};

// The chained setters shared by every kind of tween; each returns the tween itself in its own
// type so chains may continue with that type's setters.
template <class Self>
class TweenSettings : public Tween {
  public:
    // Names the tween for killById / isTweening; several tweens may share a name.
    Self& setId(std::string id) {
        assignId(std::move(id));
        return self();
    }
    // Waits `seconds` before the first loop; negative or NaN counts as 0 (logged).
    Self& setDelay(double seconds) {
        assignDelay(seconds);
        return self();
    }
    // Plays `count` loops (-1 forever; 0 counts as 1) of the given kind.
    Self& setLoops(int count, LoopType type = LoopType::Restart) {
        assignLoops(count, type);
        return self();
    }
    // Runs fn once, when the last loop ends or the tween is completed (never when killed).
    Self& onComplete(Callback fn) {
        assignOnComplete(std::move(fn));
        return self();
    }
    // Runs fn after every step that moved the tween.
    Self& onUpdate(Callback fn) {
        assignOnUpdate(std::move(fn));
        return self();
    }
    // Keeps a completed tween (false) so it can be restarted; true drops it on completion.
    Self& setAutoKill(bool autoKill) {
        assignAutoKill(autoKill);
        return self();
    }
    // Runs the tween on real time (true), untouched by slowing or pausing game time.
    Self& setUpdate(bool unscaled) {
        assignRealTime(unscaled);
        return self();
    }
    // Sets the object killTarget() finds this tween by; the tween dies with it.
    Self& setTarget(const Object& target) {
        assignTarget(&target);
        return self();
    }
    // Makes the tween die with `anchor` too, e.g. the component whose fields its callbacks use.
    Self& bindTo(const Object& anchor) {
        assignBinding(anchor);
        return self();
    }

  protected:
    TweenSettings() = default;

  private:
    Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace engine
