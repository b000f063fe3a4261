#pragma once

// RewardedAds stands in for the platform's rewarded advertisements while the game runs on a
// desktop or headless: an advertisement is loaded or not, showing one keeps it on screen
// until its outcome is decided (watched to the end or skipped), and the outcome reaches the
// game on the main thread at the start of a later frame, never inside the call that showed
// it, as the real service answers. Who decides is up to the caller: a test or a driver script
// holds the advertisement on screen and ends it with finish(); left alone, the simulation ends
// every advertisement by itself with the outcome set by setAutoOutcome (watched, by default).
// An engine extension (`RewardedAds::of(engine)`).
//
// Owns the waiting callback of the advertisement on screen; it is dropped, never called, when
// the engine goes first. Main thread only.

#include <functional>
#include <optional>
#include <string>

namespace engine {

class Engine;

class RewardedAds {
  public:
    using Done = std::function<void(bool completed)>;

    // Makes the service with one advertisement loaded that ends by itself as watched.
    explicit RewardedAds(Engine& engine);
    RewardedAds(const RewardedAds&) = delete;
    RewardedAds& operator=(const RewardedAds&) = delete;

    // Returns the service of `engine`, making it on first use.
    static RewardedAds& of(Engine& engine);

    // Sets whether an advertisement is loaded. Showing one does not use it up: the simulated
    // network loads the next one at once.
    void setLoaded(bool loaded) { loaded_ = loaded; }
    // Tells whether an advertisement is loaded and none is on screen.
    bool isLoaded() const { return loaded_ && !showing_; }

    // Sets how advertisements shown from now on end by themselves: watched (true) or skipped
    // (false) at the start of the next frame; none keeps each on screen until finish().
    void setAutoOutcome(std::optional<bool> completed) { autoOutcome_ = completed; }
    std::optional<bool> autoOutcome() const { return autoOutcome_; }

    // Shows an advertisement for `placement`; `done` (may be empty) gets the outcome at the
    // start of a later frame. Returns false, and `done` gets false at the start of the next
    // frame, when none is loaded or one is already on screen.
    bool show(const std::string& placement, Done done);
    // Tells whether an advertisement is on screen.
    bool isShowing() const { return showing_; }
    // Returns the placement of the advertisement on screen ("" when none).
    const std::string& showingPlacement() const { return placement_; }
    // Ends the advertisement on screen as watched (true) or skipped (false); its callback runs
    // at the start of the next frame. Returns false when none is on screen.
    bool finish(bool completed);
    // Returns how many advertisements were shown so far.
    int shownCount() const { return shown_; }

  private:
    Engine& engine_;
    bool loaded_ = true;
    std::optional<bool> autoOutcome_ = true;
    bool showing_ = false;
    std::string placement_;
    Done done_;
    int shown_ = 0;
};

}  // namespace engine
