/*
 * Answers dependency checks and rating requests with preset results and passes remote
 * configuration calls on to RemoteConfig. The settings are read and written under mutex_, but
 * callbacks run without it, so they may call back into the getters and setters. One thread at a
 * time runs a check, and it is joined before the next one starts and on destruction.
 */
#include "engine/services/OutsideServices.hpp"

#include <utility>

#include "engine/scene/Engine.hpp"
#include "engine/services/RemoteConfig.hpp"

namespace engine {

std::string_view dependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            break;
    }
    // UnavailableOther ends up here, and so does a value outside the enumeration.
    return "UnavailableOther";
}

OutsideServices::OutsideServices(Engine& engine) : remote_(RemoteConfig::of(engine)) {}

OutsideServices::~OutsideServices() {
    // Destroying a std::thread that is still joinable ends the program.
    waitForCheck();
}

OutsideServices& OutsideServices::of(Engine& engine) {
    return engine.extension<OutsideServices>();
}

void OutsideServices::setSimulatedStatus(DependencyStatus status) {
    std::lock_guard lock(mutex_);
    status_ = status;
}

void OutsideServices::checkDependencies(CheckCallback done) {
    // Assigning to a joinable std::thread would end the program, so the earlier check is joined
    // first. For that reason a check's own callback must not start another check: the thread would
    // be joining itself.
    waitForCheck();
    DependencyStatus status;
    {
        std::lock_guard lock(mutex_);
        // The status is copied before the thread starts, so a later setSimulatedStatus() does not
        // change this check and the thread touches no member.
        status = status_;
    }
    checker_ = std::thread([status, done = std::move(done)] {
        if (done) done(status);
    });
}

void OutsideServices::waitForCheck() {
    // Not joinable before the first check or after an earlier join, so repeated calls return at
    // once.
    if (checker_.joinable()) checker_.join();
}

void OutsideServices::setAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    analytics_ = enabled;
}

bool OutsideServices::analyticsCollectionEnabled() const {
    std::lock_guard lock(mutex_);
    return analytics_;
}

void OutsideServices::setRemoteDefaults(const std::map<std::string, std::string>& defaults) {
    // Needs no lock here, as RemoteConfig guards its values with its own mutex.
    remote_.setDefaults(defaults);
}

std::optional<std::string> OutsideServices::remoteValue(const std::string& key) const {
    return remote_.value(key);
}

void OutsideServices::setSimulatedReviewAnswer(bool rates) {
    std::lock_guard lock(mutex_);
    reviewAnswer_ = rates;
}

void OutsideServices::setReviewRequestsDisabled(bool disabled) {
    std::lock_guard lock(mutex_);
    reviewDisabled_ = disabled;
}

bool OutsideServices::reviewRequestsDisabled() const {
    std::lock_guard lock(mutex_);
    return reviewDisabled_;
}

void OutsideServices::requestReview(const std::function<void(bool)>& answer) {
    // Stays false while requests are disabled; the request is then not counted, but the caller
    // still gets an answer.
    bool rates = false;
    {
        std::lock_guard lock(mutex_);
        if (!reviewDisabled_) {
            ++reviewRequests_;
            rates = reviewAnswer_;
        }
    }
    // Answered outside the lock: the answer may well ask the services something else.
    if (answer) answer(rates);
}

int OutsideServices::reviewRequestCount() const {
    std::lock_guard lock(mutex_);
    return reviewRequests_;
}

}  // namespace engine
