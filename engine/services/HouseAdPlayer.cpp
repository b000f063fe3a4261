/*
 * Each kind of advertisement has its own slot: request() starts a timer in it, step() runs the
 * timer down and settles whether it is loaded, and show() uses the slot up and fills showing_.
 * Both kinds share showing_, so isLoaded() answers false for either while one is up.
 * closePressed(), finish() and outcomes decided beforehand all go through end(), which clears
 * showing_ and reports the result. Calls posted to the engine hold a weak pointer to alive_, so
 * they do nothing once the player is gone.
 */
#include "engine/services/HouseAdPlayer.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/services/ServiceSlot.hpp"

namespace engine {

std::string_view adKindName(AdKind kind) {
    return kind == AdKind::Rewarded ? "rewarded" : "interstitial";
}

Advertising& Advertising::of(Engine& engine) {
    return ServiceSlot<Advertising>::of(engine);
}

Advertising* Advertising::find(const Engine& engine) {
    return ServiceSlot<Advertising>::find(engine);
}

void Advertising::install(Engine& engine, std::unique_ptr<Advertising> backend) {
    ServiceSlot<Advertising>::install(engine, std::move(backend));
}

std::unique_ptr<Advertising> Advertising::makeDefault(Engine& engine) {
    return std::make_unique<HouseAdPlayer>(engine);
}

HouseAdPlayer::HouseAdPlayer(Engine& engine) : engine_(engine) {
    // The hook captures this, so the destructor has to remove it.
    hook_ = engine_.addStageHook(Stage::Tweens, [this] { step(); });
}

HouseAdPlayer::~HouseAdPlayer() {
    *alive_ = false;
    engine_.removeStageHook(hook_);
}

HouseAdPlayer& HouseAdPlayer::of(Engine& engine) {
    return ServiceSlot<Advertising>::as<HouseAdPlayer>(engine);
}

void HouseAdPlayer::setLoadSeconds(double seconds) {
    // NaN, infinity and negative numbers all become 0; an infinite load would never end. A load
    // under way keeps its time, since request() copied the earlier value.
    loadSeconds_ = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
}

void HouseAdPlayer::setSeconds(AdKind kind, double seconds) {
    const double clean = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    (kind == AdKind::Rewarded ? rewardedSeconds_ : interstitialSeconds_) = clean;
}

double HouseAdPlayer::seconds(AdKind kind) const {
    return kind == AdKind::Rewarded ? rewardedSeconds_ : interstitialSeconds_;
}

void HouseAdPlayer::setLoaded(AdKind kind, bool loaded) {
    Slot& s = slot(kind);
    s.loaded = loaded;
    // Drops a load under way; otherwise step() would later overwrite the state set here.
    s.loading.reset();
}

void HouseAdPlayer::setLoaded(bool loaded) {
    setLoaded(AdKind::Rewarded, loaded);
    setLoaded(AdKind::Interstitial, loaded);
}

void HouseAdPlayer::request(AdKind kind) {
    Slot& s = slot(kind);
    if (s.loaded || s.loading) return;
    s.loading = loadSeconds_;
    log().debug("house advertisement: loading a {} one ({} s)", adKindName(kind), loadSeconds_);
}

bool HouseAdPlayer::isLoaded(AdKind kind) const {
    return slot(kind).loaded && !showing_;
}

bool HouseAdPlayer::show(AdKind kind, const std::string& placement) {
    if (!isLoaded(kind)) {
        log().info("house advertisement: {} one for '{}' refused: {}", adKindName(kind), placement,
                   showing_ ? "another one is on screen" : "none is loaded");
        return false;
    }
    slot(kind).loaded = false;
    // The run time is copied, so a later setSeconds() does not change the advertisement on screen.
    showing_ = Showing{kind, placement, seconds(kind), ++shown_};
    elapsed_ = 0.0;
    ending_ = false;
    log().info("house advertisement: {} one for '{}' on screen", adKindName(kind), placement);
    if (view_.open) view_.open(*showing_);

    // The plan is taken only after the refusal above, so a refused show() keeps it for the next
    // try. It wins over autoOutcome_ for this one advertisement.
    std::optional<bool> decided = std::exchange(planned_, std::nullopt);
    if (!decided) decided = autoOutcome_;
    if (decided) {
        // Decided beforehand, it still opens and ends a frame later, as a watched one would.
        ending_ = true;
        std::weak_ptr<bool> alive = alive_;
        // finish() may end this advertisement before the posted call runs, and another may open
        // meanwhile. If number 3 was decided and number 4 is up by then, the serials differ and
        // number 4 is left alone.
        const int serial = showing_->serial;
        engine_.post([this, alive, serial, completed = *decided] {
            if (alive.expired() || !showing_ || showing_->serial != serial) return;
            end(completed, true);
        });
    }
    return true;
}

bool HouseAdPlayer::closePressed() {
    if (!showing_ || ending_) return false;
    // With 15 seconds to run, closing at 14.9 is a skip and at 15.0 a completed watch.
    end(elapsed_ >= showing_->seconds);
    return true;
}

bool HouseAdPlayer::finish(bool completed) {
    if (!showing_) return false;
    end(completed);
    return true;
}

std::string HouseAdPlayer::showingPlacement() const {
    return showing_ ? showing_->placement : std::string();
}

double HouseAdPlayer::secondsLeft() const {
    return showing_ ? std::max(0.0, showing_->seconds - elapsed_) : 0.0;
}

void HouseAdPlayer::step() {
    const double dt = engine_.time().unscaledDeltaTime;
    for (AdKind kind : {AdKind::Rewarded, AdKind::Interstitial}) {
        Slot& s = slot(kind);
        if (!s.loading) continue;
        *s.loading -= dt;
        if (*s.loading > 0) continue;
        s.loading.reset();
        // fill_ is read when the load ends, not when it was requested. Without a fill the slot is
        // neither loaded nor loading, so another try needs a new request().
        s.loaded = fill_;
        if (fill_) {
            log().debug("house advertisement: a {} one is loaded", adKindName(kind));
        } else {
            log().info("house advertisement: no {} one to load (no fill)", adKindName(kind));
        }
    }
    if (showing_) {
        elapsed_ += dt;
        if (view_.countdown) view_.countdown(secondsLeft());
    }
}

void HouseAdPlayer::end(bool completed, bool tellNow) {
    // Copied before the reset below, because the log and the listener still need the kind and
    // placement.
    const Showing ended = *showing_;
    // An interstitial has no reward to miss: however it closes, it was shown.
    if (ended.kind == AdKind::Interstitial) completed = true;
    showing_.reset();
    ending_ = false;
    log().info("house advertisement: {} one for '{}' {}", adKindName(ended.kind), ended.placement,
               completed ? "watched to the end" : "skipped");
    if (view_.close) view_.close();
    if (ended.kind == AdKind::Rewarded) request(AdKind::Rewarded);
    if (tellNow) {
        tellEnded(ended.kind, kNetwork, ended.placement, completed);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    engine_.post([this, alive, ended, completed] {
        if (!alive.expired()) tellEnded(ended.kind, kNetwork, ended.placement, completed);
    });
}

}  // namespace engine
