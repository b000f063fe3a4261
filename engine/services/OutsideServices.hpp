#pragma once

// OutsideServices stands in for the platform's analytics services and the store's rating
// dialog while the game runs on a desktop: the dependency check answers on a background
// thread, as the real one does. Remote configuration defaults registered here go to the
// engine's RemoteConfig, which answers with them until fetched values are activated.
// An engine extension (`OutsideServices::of(engine)`).
//
// Owns the checking thread (joined on destruction), the analytics switch and the defaults.
// Contract: the check's callback runs on the checking thread, never on the main thread, so a
// handler must only store what it is given; everything else is safe from any thread.

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

class Engine;
class RemoteConfig;

// What the dependency check found.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableOther
};

// Returns the status's name as logs show it ("Available", "UnavailableMissing", ...).
std::string_view dependencyStatusName(DependencyStatus status);

class OutsideServices {
  public:
    using CheckCallback = std::function<void(DependencyStatus)>;

    // Makes the services with the check answering Available.
    explicit OutsideServices(Engine& engine);
    // Waits for a check still running.
    ~OutsideServices();
    OutsideServices(const OutsideServices&) = delete;
    OutsideServices& operator=(const OutsideServices&) = delete;

    // Returns the services of `engine`, making them on first use.
    static OutsideServices& of(Engine& engine);

    // Sets what later checks answer (a machine without the services answers a failure).
    void setSimulatedStatus(DependencyStatus status);
    // Starts the dependency check; `done` gets the status on a background thread. A check
    // started while one runs waits for the first to end.
    void checkDependencies(CheckCallback done);
    // Blocks until the running check (if any) has called back; for tests and tools.
    void waitForCheck();

    // Switches analytics collection on or off.
    void setAnalyticsCollectionEnabled(bool enabled);
    // Tells whether analytics collection is on (off until switched on).
    bool analyticsCollectionEnabled() const;

    // Adds (or replaces) remote configuration defaults, key by key (safe from the check's
    // thread).
    void setRemoteDefaults(const std::map<std::string, std::string>& defaults);
    // Returns the remote value of `key`: the activated one, else its default; none for an
    // unknown key.
    std::optional<std::string> remoteValue(const std::string& key) const;

    // The store's rating dialog. The simulation shows nothing: it answers at once with the
    // choice set here, so the window app, the driver and tests decide what the player does.
    // Sets what the player answers the rating dialog: true when they choose to rate.
    void setSimulatedReviewAnswer(bool rates);
    // Sets whether the store reports rating requests as disabled (the player turned them off).
    void setReviewRequestsDisabled(bool disabled);
    // Tells whether the store reports rating requests as disabled.
    bool reviewRequestsDisabled() const;
    // Shows the rating dialog and calls `answer` (may be empty) with the player's choice on
    // the calling thread; while requests are disabled nothing is shown and the answer is false.
    void requestReview(const std::function<void(bool)>& answer);
    // Returns how many times the rating dialog was shown.
    int reviewRequestCount() const;

  private:
    RemoteConfig& remote_;
    mutable std::mutex mutex_;
    std::thread checker_;
    DependencyStatus status_ = DependencyStatus::Available;
    bool analytics_ = false;
    bool reviewAnswer_ = false;
    bool reviewDisabled_ = false;
    int reviewRequests_ = 0;
};

}  // namespace engine
