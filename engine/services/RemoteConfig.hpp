#pragma once

// RemoteConfig: the outside service that hands the game a few values chosen on a server
// (timings, mostly), as texts by key. The game registers defaults, fetches, and activates
// what was fetched; until something is activated a key reads as its default.
//
// Fetch outcomes, as the game logs them:
//  - success: values arrived (they wait in the fetched set until activate());
//  - failure, throttled: the server asked for no fetch before a time (`throttledUntil`);
//    fetches asked before then fail at once without a request;
//  - failure, other: unreachable, a bad answer;
//  - pending: a fetch was asked while another is still out.
// Every fetch ends exactly once, on the main thread, in a later frame than fetch().
//
// Where the values come from is a RemoteFetcher: ScriptedRemoteFetcher (the default) answers
// with values set in code, HttpRemoteFetcher asks the game's services server. Defaults and
// values may be set and read from any thread; fetch() and activate() on the main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Engine;

enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailure { None, Throttled, Other };

struct FetchInfo {
    FetchStatus status = FetchStatus::Failure;
    FetchFailure failure = FetchFailure::None;
    // Wall-clock time (seconds since 1970 UTC) of the last successful fetch; 0 before one.
    double lastFetchTime = 0.0;
    // Wall-clock time until which the server throttles fetches; 0 when it does not.
    double throttledUntil = 0.0;
    // Why the fetch failed, for the log.
    std::string reason;
};

// What a fetch brings from wherever the values come from.
struct RemoteAnswer {
    bool ok = false;
    std::map<std::string, std::string> values;
    // A refusal to answer before `retryAfterSeconds` from now.
    bool throttled = false;
    double retryAfterSeconds = 0.0;
    std::string reason;
};

// Where fetched values come from. fetch() starts one fetch; `answer` must be called exactly
// once, on the main thread of `engine`, in a later frame (or never, when the fetcher is
// destroyed first).
class RemoteFetcher {
  public:
    using AnswerDone = std::function<void(RemoteAnswer)>;
    virtual ~RemoteFetcher() = default;
    virtual void fetch(Engine& engine, AnswerDone answer) = 0;
};

// The service itself: one per engine (an engine extension), whatever fetches its values.
class RemoteConfig {
  public:
    using Done = std::function<void(const FetchInfo&)>;
    using Values = std::map<std::string, std::string>;

    // Makes the service with a ScriptedRemoteFetcher that has no values.
    explicit RemoteConfig(Engine& engine);
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // Returns the service of `engine`, making it on first use.
    static RemoteConfig& of(Engine& engine);

    // Replaces where values come from; a fetch still out ends as a failure.
    void setFetcher(std::unique_ptr<RemoteFetcher> fetcher);
    RemoteFetcher& fetcher() { return *fetcher_; }

    // Adds (or replaces) defaults, key by key.
    void setDefaults(const Values& defaults);
    // Returns the active value of `key`, else its default; nothing for an unknown key.
    std::optional<std::string> value(const std::string& key) const;

    // Fetches the values unless the last successful fetch is younger than `cacheSeconds`
    // (0: always fetch); `done` gets the outcome.
    void fetch(double cacheSeconds, Done done);
    // Makes the fetched values active; false when no fetch brought values since the last.
    bool activate();
    // Returns the outcome of the last fetch that ended.
    FetchInfo lastFetch() const;

  private:
    void ended(const RemoteAnswer& answer, const Done& done);
    void tellLater(FetchInfo info, Done done);

    Engine& engine_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<RemoteFetcher> fetcher_;
    std::uint64_t fetchSerial_ = 0;
    bool fetching_ = false;
    mutable std::mutex mutex_;
    Values defaults_;
    Values active_;
    std::optional<Values> fetched_;
    FetchInfo last_;
};

// Answers fetches with values set in code, at the start of the next frame: tests, the
// driver. It can be made to fail, or to throttle for a while.
class ScriptedRemoteFetcher final : public RemoteFetcher {
  public:
    // Returns the fetcher of `engine`'s service when it is a scripted one; otherwise installs
    // one.
    static ScriptedRemoteFetcher& of(Engine& engine);

    // Sets the value the next fetches bring for `key`.
    void setValue(const std::string& key, const std::string& value) { served_[key] = value; }
    // Forgets every value set.
    void clearValues() { served_.clear(); }
    const RemoteConfig::Values& served() const { return served_; }
    // Sets whether fetches fail (the server cannot be reached).
    void setFailing(bool failing) { failing_ = failing; }
    bool failing() const { return failing_; }
    // Makes the next fetch answer that the server throttles for `seconds`.
    void throttleNext(double seconds) { throttle_ = seconds; }
    // Returns how many fetches reached this fetcher.
    int fetchCount() const { return fetches_; }

    void fetch(Engine& engine, AnswerDone answer) override;

  private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    RemoteConfig::Values served_;
    bool failing_ = false;
    std::optional<double> throttle_;
    int fetches_ = 0;

  public:
    ~ScriptedRemoteFetcher() override { *alive_ = false; }
};

// Asks the services server: GET `baseUrl` + "/config", answered with a JSON object of key →
// text (numbers are taken as their text; anything else is left out and logged). A 429 answer
// throttles for its "Retry-After" seconds (60 without one). 5 seconds to answer.
class HttpRemoteFetcher final : public RemoteFetcher {
  public:
    static constexpr std::string_view kPath = "/config";
    static constexpr double kTimeoutSeconds = 5.0;
    static constexpr double kDefaultRetryAfter = 60.0;

    explicit HttpRemoteFetcher(std::string baseUrl);
    ~HttpRemoteFetcher() override;

    const std::string& baseUrl() const { return baseUrl_; }

    // Reads a configuration answer's body into `values`; false (with `reason`) when it is
    // no JSON object.
    static bool parseValues(const std::string& body, RemoteConfig::Values& values,
                            std::string& reason);

    void fetch(Engine& engine, AnswerDone answer) override;

  private:
    std::string baseUrl_;
    std::unique_ptr<class HttpClient> client_;
};

}  // namespace engine
