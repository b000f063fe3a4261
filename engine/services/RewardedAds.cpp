#include "engine/services/RewardedAds.hpp"

#include <utility>

#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"

namespace engine {

RewardedAds::RewardedAds(Engine& engine) : engine_(engine) {}

RewardedAds& RewardedAds::of(Engine& engine) {
    return engine.extension<RewardedAds>();
}

bool RewardedAds::show(const std::string& placement, Done done) {
    if (!isLoaded()) {
        log().info("rewarded advertisement for '{}' refused: {}", placement,
                   showing_ ? "another one is on screen" : "none is loaded");
        if (done) engine_.post([done = std::move(done)] { done(false); });
        return false;
    }
    showing_ = true;
    placement_ = placement;
    done_ = std::move(done);
    ++shown_;
    if (autoOutcome_) finish(*autoOutcome_);
    return true;
}

bool RewardedAds::finish(bool completed) {
    if (!showing_) return false;
    showing_ = false;
    placement_.clear();
    // Handed to the next frame: whoever showed the advertisement never sees its outcome
    // before the call that showed it has returned.
    if (Done done = std::exchange(done_, nullptr)) {
        engine_.post([done = std::move(done), completed] { done(completed); });
    }
    return true;
}

}  // namespace engine
