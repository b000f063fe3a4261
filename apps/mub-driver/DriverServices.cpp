/*
 * Applies a script's settings to the engine's advertisement, store and remote configuration
 * services and reports their state as JSON. Each command first carries out its optional change and
 * then reads everything back, so a call without arguments is a plain look. Settings that outlast a
 * restart are written twice, to a member here and to the live engine, and prepare copies the
 * members onto the next engine. The parts of an answer that come from the game itself are added
 * only while its manager exists. Whether a services URL was given decides which fetcher is
 * installed and whether remote may change anything.
 */
#include "DriverServices.hpp"

#include <fmt/format.h>

#include <memory>
#include <utility>

#include "core/GameManager.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/services/HouseAdPlayer.hpp"
#include "engine/services/RemoteConfig.hpp"
#include "engine/services/TestStore.hpp"
#include "timers/TimeCounter.hpp"

using nlohmann::json;

namespace mubdriver {

namespace {

// The remote keys the game reads.
constexpr const char* kRemoteKeys[] = {"time_bonus_evo", "time_reward_ads", "time_switch_app",
                                       "time_delay_ads", "time_magic_case"};

// Keeps three states apart: nothing planned gives null, otherwise one of the two words. The
// callers pass the words their command accepts, so a planned false for advertisements reads
// "skip", as it was typed.
json orNull(const std::optional<bool>& value, const char* yes, const char* no) {
    return value ? json(*value ? yes : no) : json(nullptr);
}

// The switch has no default, so a compiler can warn when a status is added. Failure and any value
// outside the enumeration end at the last return.
std::string_view statusName(engine::FetchStatus status) {
    switch (status) {
        case engine::FetchStatus::Success:
            return "success";
        case engine::FetchStatus::Pending:
            return "pending";
        case engine::FetchStatus::Failure:
            break;
    }
    return "failure";
}

// Built like statusName, with "none" as the answer for everything not named above it.
std::string_view failureName(engine::FetchFailure failure) {
    switch (failure) {
        case engine::FetchFailure::Throttled:
            return "throttled";
        case engine::FetchFailure::Other:
            return "other";
        case engine::FetchFailure::None:
            break;
    }
    return "none";
}

}  // namespace

DriverServices::DriverServices(std::string servicesUrl) : servicesUrl_(std::move(servicesUrl)) {}

// Only copies the stored settings and changes none of them, so it can be repeated for each new
// engine. It must run before the game starts, or the game could fetch before the fetcher and its
// values are in place.
void DriverServices::prepare(engine::Engine& engine) const {
    engine::HouseAdPlayer& ads = engine::HouseAdPlayer::of(engine);
    ads.setFill(adsFill_);
    ads.setLoadSeconds(loadDelay_);
    engine::RemoteConfig& remote = engine::RemoteConfig::of(engine);
    if (!servicesUrl_.empty()) {
        // The configuration takes ownership of the fetcher. The scripted values and the failing
        // switch are left out on this path, since the server answers for itself.
        remote.setFetcher(std::make_unique<engine::HttpRemoteFetcher>(servicesUrl_));
        return;
    }
    engine::ScriptedRemoteFetcher& scripted = engine::ScriptedRemoteFetcher::of(engine);
    // The map holds one value for each key, so only the last value set for a key is replayed.
    for (const auto& [key, value] : remoteValues_)
        scripted.setValue(key, value);
    scripted.setFailing(remoteFailing_);
}

json DriverServices::ads(engine::Engine& engine, const Command& command) {
    command.expectArgs(0, 2, "[ready on|off | next complete|skip | load-delay SECONDS]");
    engine::HouseAdPlayer& ads = engine::HouseAdPlayer::of(engine);
    if (!command.args.empty()) {
        const std::string& what = command.args[0];
        // expectArgs lets a single argument through because it checks only the range 0 to 2. "ads
        // ready" without a value is turned away here.
        if (command.args.size() != 2) {
            throw CommandError(fmt::format("ads: expected \"ads {} VALUE\"", what));
        }
        const std::string& value = command.args[1];
        if (what == "ready") {
            // Stored first and then applied, so the running game and the next engine agree.
            adsFill_ = readSwitch(command, value, "on", "off");
            ads.setFill(adsFill_);
            // Being loaded is a state of its own beside the fill setting, and the answer reports
            // both. It is set here too, so that "ready" follows the switch at once.
            ads.setLoaded(adsFill_);
        } else if (what == "next") {
            ads.planNext(readSwitch(command, value, "complete", "skip"));
        } else if (what == "load-delay") {
            loadDelay_ = readSeconds(command, value);
            ads.setLoadSeconds(loadDelay_);
        } else {
            throw CommandError(fmt::format(
                "ads: expected \"ready\", \"next\" or \"load-delay\", got \"{}\"", what));
        }
    }
    // Stays null unless an advertisement is on the screen.
    json showing = nullptr;
    if (const auto& on = ads.showing()) {
        showing = json{{"kind", engine::adKindName(on->kind)},
                       {"placement", on->placement},
                       {"seconds", on->seconds},
                       {"secondsLeft", ads.secondsLeft()}};
    }
    json answer{{"ready",
                 {{"rewarded", ads.isLoaded(engine::AdKind::Rewarded)},
                  {"interstitial", ads.isLoaded(engine::AdKind::Interstitial)}}},
                {"fill", ads.fill()},
                {"loadDelay", ads.loadSeconds()},
                {"next", orNull(ads.plannedNext(), "complete", "skip")},
                {"showing", std::move(showing)},
                {"shown", ads.shownCount()}};
    if (const Mub::GameManager* game = Mub::GameManager::InstanceRaw()) {
        // The counter is looked up apart from the manager and may be missing while the manager
        // exists. breakTime is then given as 0, so a 0 does not prove that a counter is running.
        const Mub::TimeCounter* counter = Mub::TimeCounter::InstanceRaw();
        answer["schedule"] = json{{"waits", game->arrayTimeShowADS},
                                  {"index", game->indexShowADS},
                                  {"screenChanges", game->adsTriggerTime},
                                  {"interstitialReady", game->readyShowInterstitialAd},
                                  {"showingADS", game->isShowingADS},
                                  {"breakTime", counter != nullptr ? counter->breakTime : 0.0f}};
    }
    return answer;
}

json DriverServices::iap(engine::Engine& engine, const Command& command) {
    command.expectArgs(0, 2, "[next complete|fail | buy PRODUCT]");
    engine::TestStore& store = engine::TestStore::of(engine);
    if (!command.args.empty()) {
        // A lone word and an unknown first word get the same message, so below this point the
        // command is either "next" or "buy".
        if (command.args.size() != 2 || (command.args[0] != "next" && command.args[0] != "buy")) {
            throw CommandError("iap: expected \"iap next complete|fail\" or \"iap buy PRODUCT\"");
        }
        if (command.args[0] == "next") {
            store.planNext(readSwitch(command, command.args[1], "complete", "fail"));
        } else {
            // The purchase is asked through the game's manager, not the store, so the game's own
            // handling of requests and answers takes part.
            Mub::GameManager* game = Mub::GameManager::InstanceRaw();
            if (game == nullptr) throw CommandError("iap: the game's services are not up");
            const std::string product = command.args[1];
            // The answer may come after this command has returned, so the product is captured by
            // value. `this` is captured as well, so this object must outlive any request the game
            // still holds. A purchase just asked may be missing from "answered" in this reply and
            // show up in a later one.
            game->RequestInappForItem(product, [this, product](bool completed) {
                answered_.push_back(json{{"product", product}, {"completed", completed}});
            });
        }
    }
    json products = json::array();
    for (const engine::StoreProduct& product : store.products()) {
        products.push_back(json{{"id", product.id},
                                {"kind", engine::productKindName(product.kind)},
                                {"title", product.title},
                                {"price", product.price}});
    }
    // "waiting" is the store's view of an open purchase, while "pending" below is the game's own
    // list. answered_ is copied and not moved, because it goes on growing over the run.
    json answer{{"products", std::move(products)},
                {"next", orNull(store.plannedNext(), "complete", "fail")},
                {"waiting", store.waiting() ? json(store.waiting()->id) : json(nullptr)},
                {"asked", store.askedCount()},
                {"bought", store.boughtCount()},
                {"answered", answered_}};
    if (const Mub::GameManager* game = Mub::GameManager::InstanceRaw()) {
        json pending = json::array();
        for (const auto& request : game->inappPending)
            pending.push_back(request.id);
        answer["pending"] = std::move(pending);
    }
    return answer;
}

// Reading works with either source, but changing is possible only when the driver itself answers.
// The arguments are told apart by count: one is the switch, two are a key and its value, so
// "remote fail ok" sets a key named "fail".
json DriverServices::remote(engine::Engine& engine, const Command& command) {
    command.expectArgs(0, 2, "[KEY VALUE | fail | ok]");
    if (!command.args.empty()) {
        if (!servicesUrl_.empty()) {
            throw CommandError(fmt::format(
                "remote: the configuration comes from {} (--nettime-url); the driver does not "
                "answer it",
                servicesUrl_));
        }
        engine::ScriptedRemoteFetcher& scripted = engine::ScriptedRemoteFetcher::of(engine);
        if (command.args.size() == 1) {
            remoteFailing_ = readSwitch(command, command.args[0], "fail", "ok");
            scripted.setFailing(remoteFailing_);
        } else {
            // Any key is accepted. One outside kRemoteKeys appears under "served" but not under
            // "values", which lists the fixed keys only.
            remoteValues_[command.args[0]] = command.args[1];
            scripted.setValue(command.args[0], command.args[1]);
        }
    }
    engine::RemoteConfig& config = engine::RemoteConfig::of(engine);
    json values = json::object();
    for (const char* key : kRemoteKeys) {
        // Read from the configuration, not from the driver's map, so it can differ from "served"
        // while a newly set value has not been fetched. A key without a value gives null.
        const std::optional<std::string> value = config.value(key);
        values[key] = value ? json(*value) : json(nullptr);
    }
    const engine::FetchInfo last = config.lastFetch();
    json answer{{"source", servicesUrl_.empty() ? json("driver") : json(servicesUrl_)},
                {"values", std::move(values)},
                {"served", servicesUrl_.empty() ? json(remoteValues_) : json(nullptr)},
                {"failing", remoteFailing_},
                {"lastFetch",
                 {{"status", statusName(last.status)},
                  {"failure", failureName(last.failure)},
                  {"time", last.lastFetchTime},
                  {"throttledUntil", last.throttledUntil}}}};
    // Shows what the game itself now holds for these keys, beside what the configuration holds.
    // Ranges are printed as two numbers, so a pair of 30 and 60 reads [30,60]. Without a manager
    // both keys are left out.
    if (const Mub::GameManager* game = Mub::GameManager::InstanceRaw()) {
        answer["fetches"] = game->indexFecth;
        answer["applied"] =
            json{{"time_bonus_evo",
                  {game->randomTimeBosnusEvolution.first, game->randomTimeBosnusEvolution.second}},
                 {"time_reward_ads",
                  {game->randomTimeRewardAds.first, game->randomTimeRewardAds.second}},
                 {"time_switch_app",
                  {game->randomTimeSwitchApp.first, game->randomTimeSwitchApp.second}},
                 {"time_delay_ads", game->arrayTimeShowADS},
                 {"time_magic_case", game->TimeAFKShowBoxTreasure()}};
    }
    return answer;
}

}  // namespace mubdriver
