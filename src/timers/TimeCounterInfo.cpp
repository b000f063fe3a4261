/*
 * Sets a timer's count and tells its receivers, and turns a timer into JSON and back. A new count
 * is stored in full before anyone is told, so receivers read settled values.
 */
#include "timers/TimeCounterInfo.hpp"

#include "core/GameEvents.hpp"
#include "core/KpEventManager.hpp"
#include "data/player/SavedJson.hpp"

namespace Mub {

void TimeCounterInfo::CounterTime(double value) {
    // Taken before counterTime is overwritten: going from 10 to 10.5 leaves 0.5 here, and a lower
    // value gives a negative difference.
    changeTime = value - counterTime;
    counterTime = value;
    // Cleared before anyone is told, so a save made by a listener writes the new count, not the
    // old one.
    countBeforeFirstFrame.reset();
    TimeEvent event{this};
    if (!onUpdateTime.empty()) {
        // A copy, because a listener may unregister itself (destroying the function it runs
        // in) or register another while it is told.
        const std::vector<UpdateTime> listeners = onUpdateTime;
        for (const UpdateTime& listener : listeners) {
            if (listener) listener(event);
        }
    }
    KepaEngine::Tools::KpEventManager::TriggerEvent(event);
}

void to_json(nlohmann::json& j, const TimeCounterInfo& info) {
    // With 40 in countBeforeFirstFrame and 0 in counterTime, 40 is written.
    j = nlohmann::json{{"id", info.id},
                       {"destinyIfHave", info.destinyIfHave},
                       {"counterTime", info.countBeforeFirstFrame.value_or(info.counterTime)},
                       {"changeTime", info.changeTime},
                       {"pause", info.pause},
                       {"autoRemoveIfToDestiny", info.autoRemoveIfToDestiny},
                       {"resetOnStart", info.resetOnStart}};
}

void from_json(const nlohmann::json& j, TimeCounterInfo& info) {
    constexpr std::string_view record = "TimeCounterInfo";
    // A record that is not an object leaves these defaults, with no listeners or count from
    // earlier use.
    info = TimeCounterInfo{};
    if (!SavedJson::expectObject(j, record)) return;
    SavedJson::read(j, "id", info.id, record);
    SavedJson::read(j, "destinyIfHave", info.destinyIfHave, record);
    SavedJson::read(j, "counterTime", info.counterTime, record);
    SavedJson::read(j, "changeTime", info.changeTime, record);
    SavedJson::read(j, "pause", info.pause, record);
    SavedJson::read(j, "autoRemoveIfToDestiny", info.autoRemoveIfToDestiny, record);
    SavedJson::read(j, "resetOnStart", info.resetOnStart, record);
}

}  // namespace Mub
