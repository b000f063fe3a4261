#pragma once

// The rules of missions that do not depend on a screen: the timer a running mission is, how
// its time reads, what its rewards are drawn to, and how a reward is paid. The mission
// dialog's parts (BoxManagerMission, LayerContainerMision, ItemMission) all go through here.
//
// Only one mission runs at a time: it is the timer "[Mission]" + the mission's ID, with the
// mission's length as its target, filed with the saved timers ("TimeData.es3"), so it counts
// on while the game is closed. Nothing here throws; a missing game manager, catalogue entry or
// page answers none or does nothing (logged where a reward would be lost).

#include <string>
#include <vector>

#include "rewards/ItemRewardInfo.hpp"

namespace Mub {

class GameManager;
class ItemMissionObject;
class TimeCounterInfo;
class TimeCounterInfoCollection;

class MissionRules {
  public:
    // Prefix of the running mission's timer.
    static constexpr const char* kTimerPrefix = "[Mission]";
    // Loose setting: the running mission's one advertisement has been watched.
    static constexpr const char* kWatchedKey = "WatchADSMission";
    // Seconds an advertisement takes off the running mission.
    static constexpr double kAdvertisementSeconds = 1800.0;
    // Advertisement placement of the watch button.
    static constexpr const char* kAdsPlacement = "Mission";
    // Title of the reward dialog shown on claiming (a localisation term).
    static constexpr const char* kRewardTitleTerm = "mission.reward.title";

    // Returns the ID of `mission`'s timer: "[Mission]" + its item ID.
    static std::string timerID(const ItemMissionObject& mission);
    // Returns the first live timer whose ID contains "[Mission]", or none.
    static TimeCounterInfo* runningTimer(const TimeCounterInfoCollection* timers);
    // Returns the catalogue mission `timer` counts for (its ID after the prefix), or none.
    static const ItemMissionObject* missionOf(const TimeCounterInfo& timer);
    // Returns the seconds left on `timer` (never below 0).
    static double secondsLeft(const TimeCounterInfo& timer);
    // Tells whether `timer` has counted its whole length.
    static bool finished(const TimeCounterInfo& timer);
    // Returns "{hours}H {minutes}M {seconds}S" of `seconds`, each figure truncated and the
    // hours counted in full (a mission of a day and a half reads "36H 0M 0S"); 3725 reads
    // "1H 2M 5S". Negative and non-finite durations read as 0.
    static std::string timeText(double seconds);
    // Draws `mission`'s rewards anew: for every reward package, in order, its first content
    // line, pictured with the package's first icon. A package that opens into nothing gives
    // no line.
    static std::vector<ItemRewardInfo> drawRewards(const ItemMissionObject& mission);
    // Pays one reward line in the chosen zone: a creature that evolves further arrives in the
    // zone's egg on its page, a final kind adds a level to the first creature on its page (or
    // stands there itself when the page is empty), anything else is claimed as it is.
    static void payReward(GameManager& game, const ItemRewardInfo& line);
};

}  // namespace Mub
