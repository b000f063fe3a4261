#include "timers/TimeCounter.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/GameEvents.hpp"
#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/WallClock.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "timers/TimeCounterInfoCollection.hpp"
#include "timers/TimeExtension.hpp"
#include "timers/TimeModule.hpp"

namespace Mub {

using KepaEngine::Tools::TimeExtension;

namespace {

// Seconds away after which the treasure box is offered: the remote value once applied.
double treasureAfter() {
    const GameManager* game = GameManager::InstanceRaw();
    return game != nullptr ? game->TimeAFKShowBoxTreasure()
                           : GameDatabase::Instance().timeAFKShowBoxTreasure;
}

// A plain function rather than a lambda inside the co_await: the routine's frame then holds
// no type local to this file.
bool mainIsReady() {
    return GameManager::readyForThisState(TimeCounter::kMainState);
}

// A per-timer listener together with the key it was registered under, so that it can be
// found again: std::function itself cannot be compared.
struct KeyedUpdate {
    const void* key;
    TimeCounter::UpdateTime update;

    void operator()(TimeEvent& event) const {
        if (update) update(event);
    }
};

// Reads a stored TimeModule setting as a date, or nothing. A record that is not a plain date
// of play (edited by hand, cut short, written from a broken clock by an older build) is
// ignored rather than read as 1970, which would credit half a century of time away.
std::optional<double> readDateSetting(const char* key) {
    const nlohmann::json stored = GameManager::loadSettingValue(key, nullptr);
    if (stored.is_null()) return std::nullopt;
    if (stored.is_object()) {
        const auto time = stored.find("time");
        if (time != stored.end() && time->is_number()) {
            const std::optional<double> date =
                TimeExtension::UnixTimeStampToDateTime(time->get<double>());
            if (date && *date >= TimeCounter::kFirstDayOfPlay) return date;
        }
    }
    engine::log().warn("\"{}\" is not a date of play ({}); it is not counted from", key,
                       stored.dump());
    return std::nullopt;
}

}  // namespace

TimeCounter::TimeCounter() = default;
TimeCounter::~TimeCounter() = default;

double TimeCounter::CounterValue() {
    const engine::Engine* current = engine::Engine::current();
    return current == nullptr ? 0.0 : current->time().realClock;
}

TimeCounterInfoCollection* TimeCounter::timeCollection() const {
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr) return nullptr;
    return &manager->Database().timeCollection;
}

void TimeCounter::onAwake() {
    breakTime = kBreakTime;
    firstTime = engine().wallClock().nowSeconds();
    // Read now, not when the answer comes: the last-seen routine may run in between, and the
    // answer needs the time the game was last seen before this start.
    lasTimeAFK = readDateSetting(kLastTimeGameKey);
    firstTimeGame = readDateSetting(kFirstTimeGameKey);
    latestTimeGame = readDateSetting(kLatestTimeGameKey);
    // Saves from before the setting existed start from the time last seen.
    if (!latestTimeGame) latestTimeGame = lasTimeAFK;

    GameManager::addDirtyState(kMainState);
    holdsMain_ = true;
    waitingForNetTime_ = true;
    const engine::Ref<TimeCounter> self(this);
    TimeExtension::GetNetTime([self](const std::string& text, const std::string& error) {
        // The service may be gone by the time the answer lands (a scene torn down early).
        if (TimeCounter* counter = self.get()) counter->onNetTime(text, error);
    });
    startRoutine(lastSeenRoutine());
}

void TimeCounter::onDestroying() {
    // A service that goes before its answer came must not leave the game waiting forever.
    if (holdsMain_) {
        holdsMain_ = false;
        GameManager::removeDirtyState(kMainState);
    }
}

bool TimeCounter::acceptNetTime(const std::string& text, const std::string& error,
                                double& netTime) const {
    if (!error.empty()) {
        engine::log().info("net time not available: {}; the device's clock is used", error);
        return false;
    }
    std::string why;
    const std::optional<double> answered = TimeExtension::readNetTime(text, &why);
    if (answered && *answered < earliestDateOfPlay()) {
        why = fmt::format("the timestamp {:.0f} is before any date this game was played on",
                          *answered);
    } else if (answered) {
        const double device = engine().wallClock().nowSeconds();
        // The earliest the time can be now, by what this save has already seen.
        const double played =
            std::max(earliestDateOfPlay(), latestTimeGame.value_or(0.0) + CounterValue());
        if (!(device >= played && *answered > device + kMostAheadOfTheDevice)) {
            netTime = *answered;
            return true;
        }
        why = fmt::format("the timestamp {:.0f} is {:.0f} s ahead of the device's clock", *answered,
                          *answered - device);
    }
    engine::log().warn("net time refused: {}; the device's clock is used", why);
    return false;
}

void TimeCounter::onNetTime(const std::string& text, const std::string& error) {
    if (!waitingForNetTime_) return;  // a source answered twice
    waitingForNetTime_ = false;

    double netTime = 0.0;
    const bool trusted = acceptNetTime(text, error, netTime);

    TimeCounterInfoCollection* timers = timeCollection();
    if (trusted) {
        getRealTime = true;
        // firstTime is the date of clock value 0, and the answer came some time after it.
        firstTime = netTime - CounterValue();
        if (lasTimeAFK) {
            const double away = firstTime - *lasTimeAFK;
            if (away > 0) {
                awaySeconds_ = away;
                if (timers != nullptr) {
                    timers->forEach([away](TimeCounterInfo& timer) { timer.firstTimeAdd -= away; });
                }
                if (away > treasureAfter()) {
                    startRoutine(treasureRoutine());
                }
            } else if (away < 0) {
                // The clock went back (a changed server, a clock that was ahead): the timers
                // keep their counts, and this run goes on from the time last seen, so that
                // "LastTimeGame" never moves back and a right clock later pays no jump.
                engine::log().warn(
                    "the net time is {} s before the game was last seen; no time away is "
                    "credited and the clock goes on from the time last seen",
                    -away);
                firstTime = *lasTimeAFK;
            }
        } else if (latestTimeGame && firstTime < *latestTimeGame) {
            // A run without a clock dropped "LastTimeGame", and this answer is earlier than
            // the game has already been played: a clock that went back, so this run goes on
            // from the earliest the time can be, and the next right clock pays no jump.
            engine::log().warn(
                "the net time is {} s before the game was last played; the clock goes on from "
                "then",
                *latestTimeGame - firstTime);
            firstTime = *latestTimeGame;
        }
        if (!firstTimeGame) {
            firstTimeGame = firstTime + CounterValue();
            GameManager::saveSetting(kFirstTimeGameKey, TimeModule{*firstTimeGame});
        }
    }

    if (timers != nullptr) {
        GameDatabaseInstanced& database = GameManager::Instance()->Database();
        timers->forEachReverse([&database](TimeCounterInfo& timer) {
            if (timer.counterTime > 0) timer.firstTimeAdd -= timer.counterTime;
            if (timer.resetOnStart) database.removeTime(&timer);
        });
        database.checkTimeForAll();
    }

    if (holdsMain_) {
        holdsMain_ = false;
        GameManager::removeDirtyState(kMainState);
    }
}

void TimeCounter::lateUpdate() {
    if (minimize || !GameManager::readyForThisState(kMainState)) return;
    if (breakTime > 0) breakTime -= static_cast<float>(engine().time().unscaledDeltaTime);
    TimeCounterInfoCollection* timers = timeCollection();
    if (timers == nullptr) return;
    const double now = CounterValue();
    timers->forEach([now](TimeCounterInfo& timer) {
        if (timer.pause) {
            // A saved timer that comes back paused keeps the count it was saved with.
            timer.firstTimeAdd = now - timer.countBeforeFirstFrame.value_or(timer.counterTime);
        } else {
            timer.CounterTime(now - timer.firstTimeAdd);
        }
    });
}

void TimeCounter::onApplicationFocus(bool focused) {
    if (focused) {
        minimize = false;
        checkSwitchAppAdvertisement();
    } else {
        minimizeTime = CounterValue();
        minimize = true;
    }
    breakTime = kBreakTime;
}

TimeCounterInfo* TimeCounter::addTimer(std::shared_ptr<TimeCounterInfo> info) {
    TimeCounterInfoCollection* timers = timeCollection();
    if (!info || timers == nullptr) return nullptr;
    if (TimeCounterInfo* live = timers->find(info->id)) {
        live->destinyIfHave = info->destinyIfHave;
        return live;
    }
    TimeCounterInfo* filed = GameManager::Instance()->Database().addTime(std::move(info));
    if (filed != nullptr) filed->firstTimeAdd = CounterValue();
    return filed;
}

TimeCounterInfo* TimeCounter::addTimer(const TimeCounterInfo& info) {
    return addTimer(std::make_shared<TimeCounterInfo>(info));
}

bool TimeCounter::registerUpdateTime(const std::string& id, UpdateTime update, const void* key) {
    TimeCounterInfoCollection* timers = timeCollection();
    TimeCounterInfo* timer = timers == nullptr ? nullptr : timers->find(id);
    if (timer == nullptr) return false;
    timer->onUpdateTime.emplace_back(KeyedUpdate{key, std::move(update)});
    return true;
}

bool TimeCounter::unRegisterUpdateTime(const std::string& id, const void* key) {
    TimeCounterInfoCollection* timers = timeCollection();
    TimeCounterInfo* timer = timers == nullptr ? nullptr : timers->find(id);
    if (timer == nullptr || key == nullptr) return false;
    auto& listeners = timer->onUpdateTime;
    const auto before = listeners.size();
    std::erase_if(listeners, [key](const TimeCounterInfo::UpdateTime& listener) {
        const KeyedUpdate* keyed = listener.target<KeyedUpdate>();
        return keyed != nullptr && keyed->key == key;
    });
    return listeners.size() != before;
}

double TimeCounter::earliestDateOfPlay() const {
    return std::max(kFirstDayOfPlay, firstTimeGame.value_or(kFirstDayOfPlay));
}

bool TimeCounter::getCurrentTime(double& time) const {
    time = firstTime + CounterValue();
    return getRealTime;
}

engine::Routine TimeCounter::lastSeenRoutine() {
    for (;;) {
        co_await engine::waitRealSeconds(kLastSeenPeriod);
        saveLastSeen();
    }
}

void TimeCounter::saveLastSeen() {
    // While the answer is out nothing is known yet: dropping "LastTimeGame" now would lose
    // the time away of a start whose net time is merely slow.
    if (waitingForNetTime_) return;
    if (getRealTime) {
        const TimeModule now{firstTime + CounterValue()};
        GameManager::saveSetting(kLastTimeGameKey, now);
        GameManager::saveSetting(kLatestTimeGameKey, now);
    } else {
        GameManager::deleteSetting(kLastTimeGameKey);
        // At least the seconds of this run have passed since the last trusted time.
        if (latestTimeGame) {
            GameManager::saveSetting(kLatestTimeGameKey,
                                     TimeModule{*latestTimeGame + CounterValue()});
        }
    }
}

engine::Routine TimeCounter::treasureRoutine() {
    co_await engine::waitUntil(mainIsReady);
    offerTreasureBox();
}

void TimeCounter::offerTreasureBox() {
    treasureBoxOffered_ = true;
    // Only a gameplay screen that is already up shows it; none is made for it.
    KepaEngine::Tools::KpEventManager::TriggerEvent(TreasureBoxOfferEvent{awaySeconds_});
    engine::log().info("{:.0f} s away: the treasure box is offered", awaySeconds_);
}

void TimeCounter::checkSwitchAppAdvertisement() {
    if (GameManager* manager = GameManager::InstanceRaw()) manager->focusReturned();
}

}  // namespace Mub
