// The game manager's side of advertisements, purchases and the remote values: every dialog
// asks here, never a service itself, so one place decides when an advertisement may play,
// which purchase an answer belongs to and what the remote values mean.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/GameManager.hpp"
#include "core/SceneManager.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/services/Advertising.hpp"
#include "engine/services/RemoteConfig.hpp"
#include "engine/services/Store.hpp"
#include "progression/HUDManager.hpp"
#include "timers/TimeCounter.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "timers/TimeCounterInfoCollection.hpp"

namespace Mub {

namespace {

// Doubles as the timer's id: focusReturned adds a timer under it and later looks it up by exact
// match, so both ends have to use this constant.
constexpr const char* kSwitchAppBlock = "[Block]SwitchAppADS";
// tryShowBoxRewardAds looks for timers whose id contains "RewardADS", and this id matches that
// search. Rename it without that part and the cool-down no longer holds the box back.
constexpr const char* kRewardBlock = "[Block]RewardADS";
// Seconds into a run before the reward box may be offered.
constexpr double kRewardBoxAfter = 30.0;
// The reward box is offered only past this creature kind of the zone.
constexpr int kRewardBoxFromKind = 7;
// Seconds an advertisement on the way back into the app is given before its cool-down.
constexpr double kSwitchAppHold = 1.0;

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, and a plain char may be signed,
               // hence the cast to unsigned char first.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Returns `text` read as a whole number with nothing but spaces round it, or nothing.
std::optional<int> wholeNumber(std::string_view text) {
    // std::from_chars skips no leading blanks, so they are cut here. Only the space character
    // counts; a tab or line break makes the text fail.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Reading stops at the first character that is no digit, so " 42 " gives 42 while "42s" and "4
    // 2" leave `stop` short of the end and give nothing. A number too large for int sets `error`.
    // A leading minus is accepted, a leading plus is not.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Returns the whole numbers of a ","-separated list, or nothing when any part is not one.
std::optional<std::vector<int>> numberList(const std::string& text) {
    std::vector<int> numbers;
    std::string_view rest = text;
    while (true) {
        const auto comma = rest.find(',');
        // Without a comma, `comma` is npos and substr takes all that is left. "30, 60" gives {30,
        // 60}; "30," leaves an empty last part, which is no number, so the whole list is refused.
        // A returned list therefore holds at least one number.
        const std::optional<int> number = wholeNumber(rest.substr(0, comma));
        if (!number) return std::nullopt;
        numbers.push_back(*number);
        if (comma == std::string_view::npos) return numbers;
        rest.remove_prefix(comma + 1);
    }
}

// The manager's own collection wins; the counter's is the fallback. The result is null when
// neither exists, and both callers check for that.
TimeCounterInfoCollection* timersOf(GameManager& manager) {
    if (manager.timeCollection != nullptr) return manager.timeCollection;
    TimeCounter* counter = TimeCounter::InstanceRaw();
    return counter != nullptr ? counter->timeCollection() : nullptr;
}

// Matches a part of the id, not the whole, so one word covers a family of timers. Without a
// collection the answer is false, the same as no timer running.
bool anyTimerContains(GameManager& manager, std::string_view part) {
    TimeCounterInfoCollection* timers = timersOf(manager);
    if (timers == nullptr) return false;
    return std::any_of(timers->timers().begin(), timers->timers().end(), [part](const auto& t) {
        return t && t->id.find(part) != std::string::npos;
    });
}

// Starts a cool-down timer that ends by itself and is gone at the next start.
void addCoolDown(GameManager& manager, const std::string& id, int seconds) {
    TimeCounterInfo block(id, seconds);
    block.autoRemoveIfToDestiny = true;
    block.resetOnStart = true;
    if (TimeCounter* counter = TimeCounter::InstanceRaw()) {
        counter->addTimer(block);
    } else {
        // With no counter to take the timer, it goes straight into the database, and its starting
        // moment has to be stamped here by hand.
        manager.Database().addTime(block).firstTimeAdd = TimeCounter::CounterValue();
    }
}

// Plain functions rather than lambdas inside a co_await: the routine's frame then holds no
// type local to this file.
bool mainReady() {
    return GameManager::readyForThisState("Main");
}

bool remoteServicesUp() {
    const SceneManager* scenes = SceneManager::InstanceRaw();
    return scenes != nullptr && scenes->app.load() != nullptr;
}

// Without a counter there is no pause to respect, so the answer is 0 and interstitials are not
// held back by it.
float breakTimeLeft() {
    const TimeCounter* counter = TimeCounter::InstanceRaw();
    return counter != nullptr ? counter->breakTime : 0.0f;
}

}  // namespace

// --- start and stop ---

void GameManager::startPlatformServices() {
    // Both services may already be up when this runs, so each is initialized only once. The first
    // two advertisements are requested within that same check, and a second start does not request
    // them again.
    engine::Store& store = engine::Store::of(engine());
    if (!store.isInitialized()) store.initialize();
    engine::Advertising& ads = engine::Advertising::of(engine());
    if (!ads.isInitialized()) {
        ads.initialize();
        ads.request(engine::AdKind::Rewarded);
        ads.request(engine::AdKind::Interstitial);
    }
    // The listeners hold a Ref and test it on every call, because an answer can arrive after the
    // manager is gone. Such an answer is dropped.
    engine::Ref<GameManager> self(this);
    store.setOutcomeListener(
        [self](const std::string& product, bool completed, const std::string& reason) {
            GameManager* manager = self.get();
            if (manager == nullptr) return;
            if (!completed) engine::log().info("purchase of {} failed: {}", product, reason);
            completed ? manager->PurchaseComplete(product) : manager->PurchaseFailed(product);
        });
    ads.setEndListener([self](engine::AdKind kind, const std::string& network,
                              const std::string& placement, bool completed) {
        GameManager* manager = self.get();
        if (manager == nullptr) return;
        // An interstitial has nobody waiting for a reward, so it goes straight to adEnded, where
        // `completed` makes no difference to it. Rewarded ones pass through AdComplete or
        // AdSkipped, which turn the outcome into true or false.
        if (kind == engine::AdKind::Interstitial) {
            manager->adEnded(kind, completed);
        } else if (completed) {
            manager->AdComplete(network, placement);
        } else {
            manager->AdSkipped(network, placement);
        }
    });
    startRoutine(fetchRoutine());
}

void GameManager::stopPlatformServices() {
    // An empty listener takes the place of the one set at start, so later outcomes no longer reach
    // this manager. A service that find() does not return is passed over.
    if (engine::Store* store = engine::Store::find(engine())) store->setOutcomeListener({});
    if (engine::Advertising* ads = engine::Advertising::find(engine())) ads->setEndListener({});
}

// --- rewarded advertisements ---

bool GameManager::isRewardADSReady(const std::string& /*placement*/) {
    return engine::Advertising::of(engine()).isLoaded(engine::AdKind::Rewarded);
}

void GameManager::LoadRewardADS(const std::string& placement, std::function<void(bool)> result) {
    engine::Advertising& ads = engine::Advertising::of(engine());
    if (ads.isLoaded(engine::AdKind::Rewarded)) {
        // Still a later frame: a caller never hears before its own call has returned.
        if (result) resultLoad.push_back(LoadADSStatus{std::move(result), 0.0f});
        return;
    }
    engine::log().debug("rewarded advertisement for '{}' is loading", placement);
    // The request carries no callback; walkLoadWaiting polls the service each frame and answers
    // with true once one is loaded, or false when this many seconds have run out.
    resultLoad.push_back(LoadADSStatus{std::move(result), kLoadWaitSeconds});
    ads.request(engine::AdKind::Rewarded);
}

void GameManager::WatchRewardADS(const std::string& placement, std::function<void(bool)> result) {
    // The pause is set when the advertisement is asked for, even if none can be shown. While it
    // lasts, showADS and checkShowAds bring up no interstitial.
    if (TimeCounter* counter = TimeCounter::InstanceRaw()) counter->breakTime = kAdvertisementBreak;
    engine::Advertising& ads = engine::Advertising::of(engine());
    const bool joining = !resultWatch.empty();
    // An empty callback is stored as well: a list that is not empty is the sign that an
    // advertisement is already under way, so the entry counts even with nobody to call. adEnded
    // tests each one before calling it.
    resultWatch.push_back(std::move(result));
    if (joining) return;  // the one on screen answers everyone waiting
    engine::log().info("rewarded advertisement asked for '{}'", placement);
    isShowingADS = true;
    if (!ads.show(engine::AdKind::Rewarded, placement)) {
        // Nothing to show: everyone waiting hears "not watched", on the next frame.
        engine::Ref<GameManager> self(this);
        engine().post([self, placement] {
            if (GameManager* manager = self.get()) manager->AdSkipped("", placement);
        });
    }
}

void GameManager::AdComplete(const std::string& /*network*/, const std::string& /*placement*/) {
    adEnded(engine::AdKind::Rewarded, true);
}

void GameManager::AdSkipped(const std::string& /*network*/, const std::string& /*placement*/) {
    adEnded(engine::AdKind::Rewarded, false);
}

void GameManager::adEnded(engine::AdKind kind, bool completed) {
    // Lowered before any callback runs, so a callback that asks for another advertisement raises
    // the flag again and it stays raised.
    IsShowingADS(false);
    if (kind != engine::AdKind::Rewarded) return;
    // Taken out first: a callback may well ask for the next advertisement.
    std::vector<std::function<void(bool)>> waiting = std::exchange(resultWatch, {});
    for (auto& result : waiting) {
        if (result) result(completed);
    }
}

void GameManager::walkLoadWaiting() {
    if (resultLoad.empty()) return;
    // Unscaled time keeps the wait running in real seconds even when the game is slowed or paused.
    const auto dt = static_cast<float>(engine().time().unscaledDeltaTime);
    const bool loaded = engine::Advertising::of(engine()).isLoaded(engine::AdKind::Rewarded);
    // From the last to the first, as the list may grow from a callback.
    for (std::size_t i = resultLoad.size(); i-- > 0;) {
        if (i >= resultLoad.size()) continue;
        resultLoad[i].time -= dt;
        if (!loaded && resultLoad[i].time > 0) continue;
        // The callback is moved out and its entry erased before the call, since a callback may add
        // to the list and move its storage. New entries land at the end, behind the walk, and are
        // first looked at in the next frame.
        std::function<void(bool)> result = std::move(resultLoad[i].resultLoad);
        resultLoad.erase(resultLoad.begin() + static_cast<std::ptrdiff_t>(i));
        if (result) result(loaded);
    }
}

void GameManager::lateUpdate() {
    walkLoadWaiting();
}

// Stamps the time on raising and on lowering alike; focusReturned measures its distance from the
// latest of the two. WatchRewardADS sets the flag directly, so there the stamp comes with the end.
void GameManager::IsShowingADS(bool showing) {
    isShowingADS = showing;
    lastTimeShowAds = TimeCounter::CounterValue();
}

// --- interstitials ---

bool GameManager::adsBlocked() const {
    // Any stored value above 0 blocks, and a missing one counts as 0. It is read afresh at each
    // check, so a change takes hold without a restart. Rewarded advertisements do not ask here.
    return loadSetting<int>(kBlockAdsKey, 0) > 0;
}

// Waits, then either marks an interstitial as ready or starts itself again after a short retry;
// showing it is left to checkShowAds. A `sec` of 0 means "take the wait from the list", any other
// value is used as given. With a list of 60, 120, 180 the first wait is 60, the next 120, and from
// the third on it stays at 180.
engine::Routine GameManager::showADS(double sec) {
    double wait = sec;
    if (sec == 0) {
        wait = 0;
        if (!arrayTimeShowADS.empty()) {
            const auto at = static_cast<std::size_t>(
                std::clamp(indexShowADS, 0, static_cast<int>(arrayTimeShowADS.size()) - 1));
            wait = wholeNumber(arrayTimeShowADS[at]).value_or(0);
        }
    }
    co_await engine::waitRealSeconds(wait);
    // Ending here without a new start stops the whole chain: once advertisements are blocked, no
    // further wait is scheduled.
    if (adsBlocked()) co_return;
    if (isShowingADS) {
        scheduleADS_ = startRoutine(showADS(kScheduleRetrySeconds));
        co_return;
    }
    engine::Advertising& ads = engine::Advertising::of(engine());
    const float pause = breakTimeLeft();
    if (ads.isLoaded(engine::AdKind::Interstitial) && pause <= 0) {
        // The index moves on only when an interstitial is ready, not on a retry, and it stops at
        // the last entry. For an empty list the inner max keeps it at 0 instead of -1.
        indexShowADS =
            std::min(indexShowADS + 1, std::max(0, static_cast<int>(arrayTimeShowADS.size()) - 1));
        readyShowInterstitialAd = true;
        co_return;
    }
    // During a pause a missing interstitial is not requested; the retry after the pause does that.
    if (pause <= 0) ads.request(engine::AdKind::Interstitial);
    scheduleADS_ = startRoutine(showADS(kScheduleRetrySeconds));
}

// Counts screen changes. Past the limit every further change tries again, because only an attempt
// that gets through to showing sets the count back.
void GameManager::UpdateAdsTrigger() {
    adsTriggerTime += 1;
    if (adsTriggerTime > kScreenChangesPerInterstitial) checkShowAds();
}

void GameManager::checkShowAds() {
    if (!readyShowInterstitialAd) return;
    engine::Advertising& ads = engine::Advertising::of(engine());
    // A player who bought the end of advertisements sees none, even one made ready before.
    if (!adsBlocked() && ads.isLoaded(engine::AdKind::Interstitial) && breakTimeLeft() <= 0 &&
        !isShowingADS) {
        // Raised before show() is called, so an end reported from within that call can lower it
        // without being overwritten afterwards. A refused show lowers it here, since no end will
        // follow.
        IsShowingADS(true);
        if (!ads.show(engine::AdKind::Interstitial, "Interstitial")) IsShowingADS(false);
        // The next wait starts now, not when the advertisement closes, and 0 makes it use the list
        // entry that showADS has already moved on to.
        scheduleADS_ = startRoutine(showADS(0));
        readyShowInterstitialAd = false;
        adsTriggerTime = 1;
        return;
    }
    // The chance is given up and the schedule has to make one ready again. The count of screen
    // changes stays past its limit, so the first change after that may show it.
    readyShowInterstitialAd = false;
    if (!adsBlocked()) scheduleADS_ = startRoutine(showADS(kScheduleRetrySeconds));
}

void GameManager::focusReturned() {
    // Coming back from an advertisement counts as its end. Lowering the flag also stamps the
    // current time, so the distance below is about 0 and the method returns there.
    if (isShowingADS) IsShowingADS(false);
    TimeCounterInfoCollection* timers = timersOf(*this);
    const bool blocked = timers != nullptr && timers->find(kSwitchAppBlock) != nullptr;
    if (blocked || TimeCounter::CounterValue() - lastTimeShowAds <= kAdvertisementBreak) return;
    // While the flag is held, showADS only reschedules itself and checkShowAds shows nothing.
    IsShowingADS(true);
    engine::Ref<GameManager> self(this);
    delayAction(kSwitchAppHold, [self] {
        GameManager* manager = self.get();
        if (manager == nullptr) return;
        addCoolDown(*manager, kSwitchAppBlock, manager->TimeDelayADSSwitchApp());
        manager->IsShowingADS(false);
    });
}

// --- the reward box ---

void GameManager::tryShowBoxRewardAds() {
    if (TimeCounter::InstanceRaw() == nullptr || TimeCounter::CounterValue() < kRewardBoxAfter)
        return;
    if (anyTimerContains(*this, "RewardADS")) return;
    const ZoneInfoSaved* zone = Database().getZoneInfo(ZoneChoosed());
    if (zone == nullptr) return;
    std::string kind = zone->CurentUnlock();
    // Only the first "Mub" is cut out and the rest must be a number: "Mub12" becomes 12 and
    // passes, "Mub7" becomes 7 and does not, as the limit itself is excluded.
    if (const auto at = kind.find("Mub"); at != std::string::npos) kind.erase(at, 3);
    const std::optional<int> reached = wholeNumber(kind);
    if (!reached || *reached <= kRewardBoxFromKind) return;
    // The cool-down starts with the offer, not with the player's answer, so a box left unused also
    // counts.
    addCoolDown(*this, kRewardBlock, TimeDelayBoxRewardADS());
    engine::log().info("the reward box is offered ({} reached)", zone->CurentUnlock());
    if (HUDManager* hud = HUDManager::InstanceRaw()) hud->showBoxRewardADS();
}

// --- cool-down ranges ---

int GameManager::drawDelay(std::pair<int, int> range) {
    // A range with equal or reversed ends gives its first number without a draw: {90, 30} is
    // always 90. Remote values are not checked for order, so this case can occur.
    return range.first >= range.second ? range.first
                                       : engine().random().range(range.first, range.second);
}

int GameManager::TimeDelayBonusEvolution() {
    return drawDelay(randomTimeBosnusEvolution);
}

int GameManager::TimeDelayBoxRewardADS() {
    return drawDelay(randomTimeRewardAds);
}

int GameManager::TimeDelayADSSwitchApp() {
    return drawDelay(randomTimeSwitchApp);
}

// --- purchases ---

void GameManager::RequestInappForItem(const std::string& productId,
                                      std::function<void(bool)> result) {
    const bool waiting = std::any_of(
        inappPending.begin(), inappPending.end(),
        [&productId](const InappPendingInfo& pending) { return pending.id == productId; });
    if (waiting) {
        // The purchase under way answers for both; starting another over it would only have
        // the store refuse it, and that refusal would fail the first.
        engine::log().info("purchase of {} already asked; waiting for its answer", productId);
        return;
    }
    // Entered before buy() is called, so that an answer given during that call already finds its
    // entry.
    inappPending.push_back(InappPendingInfo{productId, std::move(result)});
    engine::Store& store = engine::Store::of(engine());
    // The store lists its products as it likes; the catalogue's ID finds them in any case.
    std::string listed = productId;
    for (const engine::StoreProduct& product : store.products()) {
        // The store gets the id in its own spelling. If no product matches, the id goes out as it
        // was passed in.
        if (sameIgnoringCase(product.id, productId)) listed = product.id;
    }
    engine::log().info("purchase of {} asked", listed);
    store.buy(listed);
}

std::string GameManager::productIdFor(const std::string& itemID) {
    std::string id = itemID;
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return id;
}

// The text is empty when there is no store or the product is not listed; a caller has to expect
// that.
std::string GameManager::localizedPrice(const std::string& productId) const {
    const engine::Store* store = engine::Store::find(engine());
    if (store == nullptr) return {};
    for (const engine::StoreProduct& product : store->products()) {
        if (sameIgnoringCase(product.id, productId)) return product.price;
    }
    return {};
}

void GameManager::PurchaseComplete(const std::string& product) {
    purchaseEnded(product, true);
}

void GameManager::PurchaseFailed(const std::string& product) {
    purchaseEnded(product, false);
}

// The answer carries the store's spelling, so case is ignored in matching it to the request.
// Callbacks are gathered first and called after the list is settled, which lets one of them start
// a new purchase. An answer with no matching request calls nobody.
void GameManager::purchaseEnded(const std::string& product, bool completed) {
    std::vector<std::function<void(bool)>> answered;
    std::erase_if(inappPending, [&](InappPendingInfo& pending) {
        if (!sameIgnoringCase(pending.id, product)) return false;
        answered.push_back(std::move(pending.result));
        return true;
    });
    for (auto& result : answered) {
        if (result) result(completed);
    }
}

// --- remote values ---

engine::Routine GameManager::fetchRoutine() {
    // The order matters: the fetch begins only when the "Main" state is ready and, after that, the
    // scene manager has its app.
    co_await engine::waitUntil(mainReady);
    co_await engine::waitUntil(remoteServicesUp);
    FetchDataAsync();
}

void GameManager::FetchDataAsync() {
    engine::Ref<GameManager> self(this);
    engine::RemoteConfig::of(engine()).fetch(0.0, [self](const engine::FetchInfo& task) {
        if (GameManager* manager = self.get()) manager->FetchComplete(task);
    });
}

void GameManager::applyRemoteValues() {
    const engine::RemoteConfig& remote = engine::RemoteConfig::of(engine());
    // A missing key leaves the pair alone without a word; a malformed one leaves it alone with a
    // warning. "30, 60" is taken, while "30" and "30,60,90" are refused for their length.
    auto pairOf = [&remote](const char* key, std::pair<int, int>& into) {
        const std::optional<std::string> text = remote.value(key);
        if (!text) return;
        const auto numbers = numberList(*text);
        if (numbers && numbers->size() == 2) {
            into = {(*numbers)[0], (*numbers)[1]};
        } else {
            engine::log().warn("remote {} \"{}\" is not two whole numbers; {},{} kept", key, *text,
                               into.first, into.second);
        }
    };
    pairOf("time_bonus_evo", randomTimeBosnusEvolution);
    pairOf("time_reward_ads", randomTimeRewardAds);
    pairOf("time_switch_app", randomTimeSwitchApp);

    if (const std::optional<std::string> text = remote.value("time_delay_ads")) {
        const auto numbers = numberList(*text);
        if (numbers && !numbers->empty()) {
            // Cleared only after the whole text has been read, so one bad part leaves the old list
            // complete.
            arrayTimeShowADS.clear();
            for (int wait : *numbers)
                arrayTimeShowADS.push_back(std::to_string(wait));
            // A shorter list may end before the current position: at index 4 with two new entries,
            // the index drops to 1.
            indexShowADS = std::min(indexShowADS, static_cast<int>(arrayTimeShowADS.size()) - 1);
        } else {
            engine::log().warn("remote time_delay_ads \"{}\" is not a list of whole numbers; kept",
                               *text);
        }
    }
    if (const std::optional<std::string> text = remote.value("time_magic_case")) {
        // Only the part before the first comma counts: "300,600" gives 300, and text without a
        // comma is taken whole.
        const std::string first = text->substr(0, text->find(','));
        if (const std::optional<int> seconds = wholeNumber(first)) {
            timeAFKShowBoxTreasure_ = *seconds;
        } else {
            engine::log().warn(
                "remote time_magic_case \"{}\" does not start with a whole number; "
                "kept",
                *text);
        }
    }
}

void GameManager::FetchComplete(const engine::FetchInfo& task) {
    // Runs whatever the outcome of the fetch, so a failed one still starts the advertisement
    // schedule with the values at hand.
    applyRemoteValues();
    // One schedule at a time: a second one running beside it would skip a wait of the list
    // every time both reach their end.
    if (!scheduleADS_.isRunning() && !readyShowInterstitialAd)
        scheduleADS_ = startRoutine(showADS(0));
    engine::RemoteConfig& remote = engine::RemoteConfig::of(engine());
    switch (task.status) {
        case engine::FetchStatus::Success:
            // Comes after the values were read above, so what it brings into force is picked up
            // when the second fetch completes.
            remote.activate();
            engine::log().info("Remote data loaded and ready (last fetch time {}).",
                               task.lastFetchTime);
            break;
        case engine::FetchStatus::Failure:
            if (task.failure == engine::FetchFailure::Throttled) {
                engine::log().info("Fetch throttled until {}", task.throttledUntil);
            } else {
                engine::log().info("Fetch failed for unknown reason");
                if (!task.reason.empty()) engine::log().debug("remote fetch: {}", task.reason);
            }
            break;
        case engine::FetchStatus::Pending:
            engine::log().info("Latest Fetch call still pending.");
            break;
    }
    // The first completion, successful or not, starts one more fetch; the second brings the count
    // to 2 and the chain ends.
    indexFecth += 1;
    if (indexFecth == 1) FetchDataAsync();
}

// The database's value applies until a readable remote one has been stored.
double GameManager::TimeAFKShowBoxTreasure() const {
    return timeAFKShowBoxTreasure_.value_or(GameDatabase::Instance().timeAFKShowBoxTreasure);
}

}  // namespace Mub
