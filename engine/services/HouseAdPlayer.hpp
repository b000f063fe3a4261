#pragma once

// HouseAdPlayer plays the game's own house advertisements instead of a network's: a load
// takes a set time and fills or not, and an advertisement on screen runs a countdown. The
// player closes it: before the countdown is over that is a skip, after it a completed watch.
// Interstitials play the same way without a reward (every end counts as completed).
//
// What is on screen is the game's business: it sets a View, and the player opens it with
// what to show, tells it the seconds left every frame and closes it at the end; the view's
// close button calls closePressed(). Without a view an advertisement is on screen all the
// same, and only finish() (or an outcome set beforehand) ends it.
//
// A script or a test may decide outcomes instead of the player: planNext() for the next
// advertisement only, setAutoOutcome() for every one; such an advertisement opens and ends
// at the start of the next frame. Time runs on the engine's real frame time.
//
// After a rewarded advertisement ends, the next one starts loading, as advertising networks
// do; interstitials load only when asked. Every outcome reaches the end listener at the start
// of a later frame. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/Advertising.hpp"

namespace engine {

class HouseAdPlayer final : public Advertising {
  public:
    // The network name the end listener hears.
    static constexpr const char* kNetwork = "house";

    // What a view shows.
    struct Showing {
        AdKind kind = AdKind::Rewarded;
        std::string placement;
        // Seconds the advertisement runs before closing it counts as watched.
        double seconds = 0.0;
        // Counts the advertisements shown (1 for the first), so a view can vary the card.
        int serial = 0;
    };
    struct View {
        std::function<void(const Showing&)> open;
        std::function<void(double secondsLeft)> countdown;
        std::function<void()> close;
    };

    explicit HouseAdPlayer(Engine& engine);
    ~HouseAdPlayer() override;
    HouseAdPlayer(const HouseAdPlayer&) = delete;
    HouseAdPlayer& operator=(const HouseAdPlayer&) = delete;

    // Returns the backend of `engine` when it is a house player; otherwise installs a new one
    // (for tests and tools that mean to steer it) and returns that.
    static HouseAdPlayer& of(Engine& engine);

    void initialize() override { initialized_ = true; }
    bool isInitialized() const override { return initialized_; }
    void request(AdKind kind) override;
    bool isLoaded(AdKind kind) const override;
    bool show(AdKind kind, const std::string& placement) override;
    bool isShowing() const override { return showing_.has_value(); }

    // --- settings ---

    // Sets whether loads fill (true, the default) or end with nothing (no fill).
    void setFill(bool fill) { fill_ = fill; }
    bool fill() const { return fill_; }
    // Sets the seconds a load takes (default 2; 0 loads on the next frame).
    void setLoadSeconds(double seconds);
    double loadSeconds() const { return loadSeconds_; }
    // Sets the seconds an advertisement of `kind` runs (default 15 rewarded, 5 interstitial).
    void setSeconds(AdKind kind, double seconds);
    double seconds(AdKind kind) const;
    // Makes one advertisement of `kind` loaded now (true) or none loaded nor loading (false).
    void setLoaded(AdKind kind, bool loaded);
    // Does setLoaded for both kinds.
    void setLoaded(bool loaded);

    // --- outcomes decided beforehand ---

    // Decides the next advertisement shown: watched (true) or skipped (false), at the start of
    // the frame after it opens. Replaces an earlier plan.
    void planNext(bool completed) { planned_ = completed; }
    std::optional<bool> plannedNext() const { return planned_; }
    // Decides every advertisement shown from now on as planNext does; none (the default)
    // leaves it on screen until the player closes it.
    void setAutoOutcome(std::optional<bool> completed) { autoOutcome_ = completed; }
    std::optional<bool> autoOutcome() const { return autoOutcome_; }

    // --- the advertisement on screen ---

    // Sets the view that draws advertisements (replacing an earlier one).
    void setView(View view) { view_ = std::move(view); }
    void clearView() { view_ = {}; }
    // Closes the advertisement on screen as the player does: watched when its countdown is
    // over, skipped before. Returns false when none is on screen.
    bool closePressed();
    // Ends the advertisement on screen as watched (true) or skipped (false); false when none.
    bool finish(bool completed);
    // Returns what is on screen, or nothing.
    const std::optional<Showing>& showing() const { return showing_; }
    // Returns the placement on screen ("" when none).
    std::string showingPlacement() const;
    // Returns the seconds left of the countdown on screen (0 when none).
    double secondsLeft() const;
    // Returns how many advertisements were shown so far.
    int shownCount() const { return shown_; }

  private:
    struct Slot {
        bool loaded = false;
        std::optional<double> loading;  // seconds left of a load under way
    };
    Slot& slot(AdKind kind) { return kind == AdKind::Rewarded ? rewarded_ : interstitial_; }
    const Slot& slot(AdKind kind) const {
        return kind == AdKind::Rewarded ? rewarded_ : interstitial_;
    }
    void step();
    // Ends the advertisement on screen; the listener hears now (from a later frame already)
    // or at the start of the next frame.
    void end(bool completed, bool tellNow = false);

    Engine& engine_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::uint64_t hook_ = 0;
    bool initialized_ = false;
    bool fill_ = true;
    double loadSeconds_ = 2.0;
    double rewardedSeconds_ = 15.0;
    double interstitialSeconds_ = 5.0;
    Slot rewarded_;
    Slot interstitial_;
    std::optional<bool> planned_;
    std::optional<bool> autoOutcome_;
    std::optional<Showing> showing_;
    double elapsed_ = 0.0;
    bool ending_ = false;
    View view_;
    int shown_ = 0;
};

}  // namespace engine
