#pragma once

// TweenHandle is how game code keeps a tween across frames (the running walk, the tap
// animation): a weak link that reads as none once the tween was killed or completed and
// dropped, so holding one after the tween ended is safe. Copying is cheap.

#include <memory>

namespace engine {

class Tween;

class TweenHandle {
  public:
    TweenHandle() = default;
    // Links to `tween` (implicit, so `handle = tween::moveTo(...)` reads naturally).
    TweenHandle(Tween& tween);

    // Returns the tween while it is active (not killed), otherwise nullptr.
    Tween* get() const;
    explicit operator bool() const { return get() != nullptr; }
    // Tells whether the tween is active and neither paused nor complete.
    bool isPlaying() const;
    // Kills the tween (completing it first with `complete`); nothing when there is none.
    void kill(bool complete = false);
    // Completes the tween; nothing when there is none.
    void complete();
    // Kills the tween and forgets it.
    void killAndReset(bool complete = false);
    // Forgets the tween (which keeps playing).
    void reset() { tween_.reset(); }

    // Tells whether both handles reach the same active tween (or both none).
    bool operator==(const TweenHandle& other) const { return get() == other.get(); }

  private:
    std::weak_ptr<Tween> tween_;
};

}  // namespace engine
