#pragma once

// PropertyTween moves one property (a position, a scale, an alpha, any value with a setter)
// from its start value to an end value over `duration()` seconds along an easing curve. The
// start value is read when the tween starts, after its delay; with setRelative the end value
// is an offset from it. It owns its track; the target object is only watched: once the target
// is destroyed the setter is never called again and the tween dies without completing.

#include <memory>

#include "engine/tween/Ease.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

class TweenTrack;

class PropertyTween final : public TweenSettings<PropertyTween> {
  public:
    // The curve of a tween that was not given one: a gentle slow-down, right for most motion.
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    // Makes a tween of `track` lasting `seconds` (negative or NaN: 0, logged) bound to
    // `target` (nullptr: bound to nothing). Use the TweenManager factories so it plays.
    PropertyTween(std::unique_ptr<TweenTrack> track, double seconds, const Object* target);
    ~PropertyTween() override;

    double duration() const override { return duration_; }
    // Returns the easing curve.
    Ease easing() const { return ease_; }
    // Tells whether the end value is an offset from the start value.
    bool isRelative() const { return relative_; }
    // Returns the track; for tests and tools.
    TweenTrack& track() const { return *track_; }

    // Sets the easing curve; may change while playing.
    PropertyTween& setEase(Ease ease) {
        ease_ = ease;
        return *this;
    }
    // Takes the end value as an offset from the start value; refused (logged) once started.
    PropertyTween& setRelative(bool relative = true);

  protected:
    void onStartup() override;
    void render(double from, double to, bool backward, bool silent) override;

  private:
    std::unique_ptr<TweenTrack> track_;
    double duration_ = 0.0;
    Ease ease_ = kDefaultEase;
    bool relative_ = false;
};

}  // namespace engine
