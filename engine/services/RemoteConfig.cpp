/*
 * Moves configuration values through three sets: a successful fetch fills fetched_, activate()
 * turns that into active_, and value() looks in active_ before defaults_. fetch() first tries to
 * answer from what it knows (a fetch still out, a throttle, a recent success) and only then asks
 * the fetcher, whose answer ended() records in last_. mutex_ guards the value sets and last_,
 * while fetching_ and fetchSerial_ are used without it and belong to the main thread. The scripted
 * fetcher posts a prepared answer; the HTTP one builds its answer from a server response.
 */
#include "engine/services/RemoteConfig.hpp"

#include <strings.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/log/Log.hpp"
#include "engine/net/HttpClient.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/WallClock.hpp"

namespace engine {

RemoteConfig::RemoteConfig(Engine& engine)
    : engine_(engine), fetcher_(std::make_unique<ScriptedRemoteFetcher>()) {}

RemoteConfig::~RemoteConfig() {
    *alive_ = false;
}

RemoteConfig& RemoteConfig::of(Engine& engine) {
    return engine.extension<RemoteConfig>();
}

void RemoteConfig::setFetcher(std::unique_ptr<RemoteFetcher> fetcher) {
    // A null fetcher is ignored, which keeps fetcher_ set for fetch() and fetcher() to
    // dereference.
    if (!fetcher) return;
    fetcher_ = std::move(fetcher);
    if (fetching_) {
        // The old fetcher took its answer with it; the caller still hears once.
        fetching_ = false;
        ++fetchSerial_;
    }
}

void RemoteConfig::setDefaults(const Values& defaults) {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : defaults)
        defaults_[key] = value;
}

std::optional<std::string> RemoteConfig::value(const std::string& key) const {
    std::lock_guard lock(mutex_);
    // A key absent from the active set still reads as its default, even after an activation.
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return std::nullopt;
}

void RemoteConfig::fetch(double cacheSeconds, Done done) {
    const double now = engine_.wallClock().nowSeconds();
    // A copy to work on: the early answers below change only this copy, so lastFetch() keeps
    // reporting the last fetch that really ended.
    FetchInfo info = lastFetch();
    if (fetching_) {
        info.status = FetchStatus::Pending;
        info.failure = FetchFailure::None;
        info.reason = "a fetch is still out";
        tellLater(std::move(info), std::move(done));
        return;
    }
    // Tested before the cache, so a throttle in force is reported as a failure even when the last
    // values are still fresh.
    if (info.throttledUntil > now) {
        info.status = FetchStatus::Failure;
        info.failure = FetchFailure::Throttled;
        info.reason = "throttled by the server";
        tellLater(std::move(info), std::move(done));
        return;
    }
    // With a last success at 1000 and cacheSeconds 60, a call at 1059 succeeds without a request
    // and one at 1060 fetches. This success brings no new values, so activate() may still return
    // false after it.
    if (cacheSeconds > 0 && info.lastFetchTime > 0 && now - info.lastFetchTime < cacheSeconds) {
        info.status = FetchStatus::Success;
        info.failure = FetchFailure::None;
        info.reason.clear();
        tellLater(std::move(info), std::move(done));
        return;
    }
    fetching_ = true;
    const std::uint64_t serial = ++fetchSerial_;
    std::weak_ptr<bool> alive = alive_;
    fetcher_->fetch(engine_, [this, alive, serial, done = std::move(done)](RemoteAnswer answer) {
        if (alive.expired()) return;
        // An answer to a fetch from before the fetcher was replaced loses its values and counts as
        // a failure. fetching_ is left alone here, since it may by now belong to a newer fetch.
        if (serial != fetchSerial_) {
            answer = RemoteAnswer{};
            answer.reason = "the fetcher was replaced";
        } else {
            fetching_ = false;
        }
        ended(answer, done);
    });
}

void RemoteConfig::ended(const RemoteAnswer& answer, const Done& done) {
    FetchInfo info;
    {
        std::lock_guard lock(mutex_);
        // Starts from the previous outcome, so a failure keeps the time of the last success.
        info = last_;
        if (answer.ok) {
            info.status = FetchStatus::Success;
            info.failure = FetchFailure::None;
            info.lastFetchTime = engine_.wallClock().nowSeconds();
            info.throttledUntil = 0;
            info.reason.clear();
            // Values fetched earlier but not yet activated are replaced, not merged.
            fetched_ = answer.values;
        } else {
            info.status = FetchStatus::Failure;
            info.failure = answer.throttled ? FetchFailure::Throttled : FetchFailure::Other;
            if (answer.throttled) {
                // A wait of 30 seconds received at 1000 throttles until 1030. A negative, infinite
                // or NaN wait becomes 0, so it cannot block fetches for good.
                const double wait =
                    std::isfinite(answer.retryAfterSeconds) && answer.retryAfterSeconds > 0
                        ? answer.retryAfterSeconds
                        : 0.0;
                info.throttledUntil = engine_.wallClock().nowSeconds() + wait;
            }
            info.reason = answer.reason.empty() ? "no reason given" : answer.reason;
        }
        last_ = info;
    }
    // Called after the lock is released, because the callback may well call activate() or value(),
    // which lock the same mutex.
    if (done) done(info);
}

void RemoteConfig::tellLater(FetchInfo info, Done done) {
    std::weak_ptr<bool> alive = alive_;
    // Posted rather than called, so the caller hears only after fetch() has returned, as with a
    // real request.
    engine_.post([alive, info = std::move(info), done = std::move(done)] {
        if (!alive.expired() && done) done(info);
    });
}

bool RemoteConfig::activate() {
    std::lock_guard lock(mutex_);
    if (!fetched_) return false;
    // Replaces the whole active set: a key the server no longer sends goes back to its default.
    active_ = std::move(*fetched_);
    // A moved-from optional still holds a value, so without the reset a second activate() would
    // install the moved-from map.
    fetched_.reset();
    return true;
}

FetchInfo RemoteConfig::lastFetch() const {
    std::lock_guard lock(mutex_);
    return last_;
}

// --- the scripted fetcher ---

ScriptedRemoteFetcher& ScriptedRemoteFetcher::of(Engine& engine) {
    RemoteConfig& config = RemoteConfig::of(engine);
    if (auto* scripted = dynamic_cast<ScriptedRemoteFetcher*>(&config.fetcher())) return *scripted;
    auto made = std::make_unique<ScriptedRemoteFetcher>();
    // Taken before the move; the object stays where it is when its ownership passes to the
    // service.
    ScriptedRemoteFetcher& scripted = *made;
    config.setFetcher(std::move(made));
    return scripted;
}

void ScriptedRemoteFetcher::fetch(Engine& engine, AnswerDone answer) {
    ++fetches_;
    RemoteAnswer made;
    if (throttle_) {
        made.throttled = true;
        // Used once: the exchange clears the throttle, so the next fetch is answered normally. A
        // throttle also comes before failing_.
        made.retryAfterSeconds = *std::exchange(throttle_, std::nullopt);
        made.reason = "the server throttles fetches";
    } else if (failing_) {
        made.reason = "the configuration server cannot be reached";
    } else {
        made.ok = true;
        // The values are copied now, so a setValue() made after this call reaches only later
        // fetches.
        made.values = served_;
    }
    std::weak_ptr<bool> alive = alive_;
    engine.post([alive, made = std::move(made), answer = std::move(answer)]() mutable {
        if (!alive.expired()) answer(std::move(made));
    });
}

// --- the HTTP fetcher ---

HttpRemoteFetcher::HttpRemoteFetcher(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {
    // Trailing slashes go because kPath begins with one.
    while (!baseUrl_.empty() && baseUrl_.back() == '/')
        baseUrl_.pop_back();
}

// Defined here, where HttpClient is a complete type, as the unique_ptr needs in order to delete
// it.
HttpRemoteFetcher::~HttpRemoteFetcher() = default;

bool HttpRemoteFetcher::parseValues(const std::string& body, RemoteConfig::Values& values,
                                    std::string& reason) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the next test too.
    const nlohmann::json root = nlohmann::json::parse(body, nullptr, false);
    if (!root.is_object()) {
        reason = "the answer is not a JSON object";
        return false;
    }
    values.clear();
    for (const auto& [key, value] : root.items()) {
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (value.is_number()) {
            // Numbers become their JSON text: 12 gives "12" and 1.5 gives "1.5".
            values[key] = value.dump();
        } else {
            log().warn("remote configuration: \"{}\" is neither a text nor a number; left out",
                       key);
        }
    }
    return true;
}

void HttpRemoteFetcher::fetch(Engine& engine, AnswerDone answer) {
    // Made on the first fetch, since the engine is not known earlier. The client keeps a reference
    // to that engine for posting.
    if (!client_) {
        client_ = std::make_unique<HttpClient>(
            [&engine](std::function<void()> fn) { engine.post(std::move(fn)); });
    }
    client_->get(baseUrl_ + std::string(kPath), {{"Accept", "application/json"}}, kTimeoutSeconds,
                 [answer = std::move(answer)](const HttpResponse& response) {
                     RemoteAnswer made;
                     if (response.ok) {
                         // A successful response whose body is no JSON object still leaves ok
                         // false, so it ends as an ordinary failure with the parser's reason.
                         made.ok = parseValues(response.body, made.values, made.reason);
                     } else if (response.status == 429) {
                         made.throttled = true;
                         made.retryAfterSeconds = kDefaultRetryAfter;
                         for (const auto& [name, text] : response.headers) {
                             // Header names ignore case, so "retry-after" matches as well; 11 is
                             // the length of the name.
                             if (name.size() != 11 || strcasecmp(name.c_str(), "Retry-After") != 0)
                                 continue;
                             try {
                                 // "120" gives 120 seconds. The header may also hold a date, which
                                 // std::stod rejects by throwing, and the default wait of 60
                                 // seconds then applies.
                                 made.retryAfterSeconds = std::stod(text);
                             } catch (const std::exception&) {
                                 made.retryAfterSeconds = kDefaultRetryAfter;
                             }
                         }
                         made.reason = "the server throttles fetches";
                     } else {
                         made.reason = response.error.empty()
                                           ? "status " + std::to_string(response.status)
                                           : response.error;
                     }
                     answer(std::move(made));
                 });
}

}  // namespace engine
