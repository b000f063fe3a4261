#pragma once

// A named count-up timer with an optional target: the one record behind every clock in the
// game (restore steps of items and eggs, boosts that last a while, missions, packages,
// advertisement blocks). The prefix of `id` tells what it is for ("[Restore]", "[Mission]"...).
//
// The timer service sets CounterTime once per frame from its clock; owners compare
// counterTime with destinyIfHave. Setting CounterTime tells the timer's own listeners
// (onUpdateTime) and then the event bus (TimeEvent), so a receiver may remove the timer from
// the database while it is being told.
//
// Saved as part of the player's restore timers ("TimeData.es3"): id, destinyIfHave,
// counterTime, changeTime, pause, autoRemoveIfToDestiny and resetOnStart. firstTimeAdd is a
// value of this run's clock and the listeners are this run's, so neither is written.
//
// Live timers are shared (std::shared_ptr) by the database's list and the live collection, so
// a TimeEvent's pointer stays valid for as long as either holds the timer.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data/player/SavedJson.hpp"

namespace Mub {

struct TimeEvent;

class TimeCounterInfo {
  public:
    using UpdateTime = std::function<void(TimeEvent&)>;

    TimeCounterInfo() = default;
    // Makes a timer named `pId` with the target `pDestiny` seconds (-1: no target).
    explicit TimeCounterInfo(std::string pId, double pDestiny = -1.0)
        : id(std::move(pId)), destinyIfHave(pDestiny) {}

    // Unique name; its prefix tells the timer's kind.
    std::string id;
    // Clock value (seconds since the app started) at which counting began; moving it back
    // makes the timer jump forward. Not saved.
    double firstTimeAdd = 0.0;
    // Target in seconds; -1 means none.
    double destinyIfHave = -1.0;
    // Seconds counted so far.
    double counterTime = 0.0;
    // Difference between the last two values of counterTime, in seconds.
    double changeTime = 0.0;
    // A paused timer keeps its counterTime.
    bool pause = false;
    // The game manager removes the timer once counterTime reaches destinyIfHave.
    bool autoRemoveIfToDestiny = false;
    // The timer is removed at the next start, once the clock is settled.
    bool resetOnStart = false;
    // This timer's own listeners, told before the bus on every CounterTime set. Not saved.
    std::vector<UpdateTime> onUpdateTime;
    // The count a saved timer came back with, while its counterTime reads 0 until the timer
    // service counts it for the first time (the count waits in firstTimeAdd). A save in that
    // window writes this instead, so the count is never lost. Cleared by the first
    // CounterTime set and by a restart. Not saved.
    std::optional<double> countBeforeFirstFrame;

    // Returns the seconds counted so far.
    double CounterTime() const { return counterTime; }
    // Sets the seconds counted, keeps the difference in changeTime, then tells onUpdateTime
    // and raises a TimeEvent for this timer. A listener may add or remove listeners while it
    // is told; the ones present when the set began are the ones told.
    void CounterTime(double value);
    // Pauses (true) or resumes (false) counting.
    void pauseTime(bool pBool) { pause = pBool; }
};

// Writes the saved fields (see the class comment).
void to_json(nlohmann::json& j, const TimeCounterInfo& info);
// Reads the saved fields by the rules of SavedJson; never throws.
void from_json(const nlohmann::json& j, TimeCounterInfo& info);

}  // namespace Mub

// A shared timer in a save: the timer itself, or null for none.
template <>
struct nlohmann::adl_serializer<std::shared_ptr<Mub::TimeCounterInfo>>
    : Mub::SavedJson::OwnedRecord<std::shared_ptr<Mub::TimeCounterInfo>, "TimeCounterInfo"> {};
