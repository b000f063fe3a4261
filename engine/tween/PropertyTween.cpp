#include "engine/tween/PropertyTween.hpp"

#include <cmath>

#include "engine/log/Log.hpp"
#include "engine/tween/TweenTrack.hpp"

namespace engine {

PropertyTween::PropertyTween(std::unique_ptr<TweenTrack> track, double seconds,
                             const Object* target)
    : track_(std::move(track)), duration_(seconds) {
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) {
        log().warn("tween: duration {} s is not a time; using 0", seconds);
        duration_ = 0.0;
    }
    assignTarget(target);
}

PropertyTween::~PropertyTween() = default;

PropertyTween& PropertyTween::setRelative(bool relative) {
    if (hasStarted()) {
        log().warn("tween '{}': relative changed after it started; ignored", id());
    } else {
        relative_ = relative;
    }
    return *this;
}

void PropertyTween::onStartup() {
    // The getter reads the target, so a dead target must be caught before it runs.
    if (!targetsAlive()) {
        loseTarget();
        return;
    }
    if (track_) track_->capture(relative_);
}

void PropertyTween::render(double /*from*/, double to, bool backward, bool /*silent*/) {
    if (!targetsAlive()) {
        loseTarget();
        return;
    }
    if (!track_) return;
    // A zero-length tween is at its end, or at its start on the way back of a yoyo.
    const double progress = duration_ > 0.0 ? to / duration_ : (backward ? 0.0 : 1.0);
    track_->apply(ease(ease_, static_cast<float>(progress)));
}

}  // namespace engine
