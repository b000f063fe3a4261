#pragma once

// Sequence plays a timeline of steps: nested tweens, pauses and callbacks, each placed at a
// time of the sequence. It owns the tweens put in it; the manager stops driving them on their
// own, and they follow the sequence's clock (their own real-time and auto-kill settings are
// ignored).
//
// - append() puts a step after everything so far; join() starts it together with the step
//   added last (tween, pause or callback); insert() at a given second.
// - Build the whole sequence before it starts (in the frame it was made, before the tween
//   stage). Changes after that, or to a sequence nested in another, are refused and logged;
//   so is nesting a tween that started, was killed, or already sits in a sequence.
// - A nested tween that loops forever would block every later step: it is refused too.
// - Steps that share a time run in the order they were added, and a step never runs before
//   an earlier one has finished its part of a frame, however long that frame was: a relative
//   move placed after another reads its start value where the first one stopped.
// - On the return leg of a yoyo loop the nested tweens run back over their values; callbacks
//   (steps and nested onComplete) run on the forward legs only.
// - The sequence dies, without completing, when the target of any tween in it is destroyed.

#include <memory>
#include <vector>

#include "engine/tween/Tween.hpp"

namespace engine {

class Sequence final : public TweenSettings<Sequence> {
  public:
    // Makes an empty sequence; use TweenManager::sequence() so that something plays it.
    Sequence();
    ~Sequence() override;

    // Returns the length of one loop: the end of the step that ends last, in seconds.
    double duration() const override { return duration_; }
    bool animates(const Object& object) const override;
    bool targetsAlive() const override;

    // Adds `tween` after every step so far.
    Sequence& append(Tween& tween);
    // Adds `tween` to start with the step added last (at 0 when there is none).
    Sequence& join(Tween& tween);
    // Adds `tween` to start at `atSeconds`; a negative or NaN time counts as 0 (logged).
    Sequence& insert(double atSeconds, Tween& tween);
    // Adds a pause of `seconds` after every step so far; a bad time is ignored (logged).
    Sequence& appendInterval(double seconds);
    // Adds a call of `fn` after every step so far.
    Sequence& appendCallback(Callback fn);
    // Adds a call of `fn` at `atSeconds`; a negative or NaN time counts as 0 (logged).
    Sequence& insertCallback(double atSeconds, Callback fn);

    // Returns the number of tween and callback steps.
    std::size_t stepCount() const { return steps_.size(); }

  protected:
    void render(double from, double to, bool backward, bool silent) override;
    void onLoopRestart(bool nextBackward) override;

  private:
    struct Step {
        double start = 0.0;
        std::shared_ptr<Tween> tween;  // a tween step, or
        Callback callback;             // a callback step
        bool fired = false;
    };

    bool canChange(const char* what) const;
    bool adopt(Tween& tween);
    void addTween(double start, Tween& tween);
    void addCallback(double start, Callback fn);
    void place(Step step);
    void seekSteps(double to);
    double validTime(double seconds, const char* what) const;

    std::vector<Step> steps_;  // ordered by start, then by order of addition
    double duration_ = 0.0;
    double lastStart_ = 0.0;
    std::vector<double> marks_;  // scratch of render()
};

}  // namespace engine
