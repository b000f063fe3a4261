#pragma once

// ItemMission shows one mission: its picture, name, length (or time left) and the rewards it
// pays. The same entry serves the rows of the mission list, whose start button passes the
// mission on (action 0), and, with `instancedMission` set, the running mission on the
// processing layer, with its countdown, its claim button and its advertisement button.
//
// The running entry follows the mission's timer (TimeEvent) and the starts and claims
// (MissionEvent) while it is enabled. Rewards are drawn when an entry is given a mission it
// was not showing, and kept while it shows that mission: what the running entry shows is what
// claiming pays.
//
// Contract of the running entry:
//  - claimMission() pays only a mission whose timer has counted its whole length, once: the
//    timer is removed first, so a second press finds nothing to pay.
//  - wathADS() plays one advertisement per mission ("WatchADSMission"); watched to the end it
//    takes 30 minutes off, skipped it takes nothing and the button stays.
// Main thread only.

#include <string>
#include <vector>

#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"
#include "progression/PictureSlot.hpp"
#include "rewards/ItemRewardInfo.hpp"
#include "ui/BaseItem.hpp"

namespace engine {
class Button;
class Label;
class SceneObject;
class Sprite;
}  // namespace engine

namespace Mub {

class ItemMissionObject;
class TimeCounterInfo;

// One reward place of a mission entry: its holder, picture and amount.
struct MissionRewardSlot {
    engine::Ref<engine::SceneObject> container;
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::Label> label;
};

class ItemMission : public KepaEngine::Tools::BaseItem<const ItemMissionObject*>,
                    public KepaEngine::Tools::KpEventListener<TimeEvent>,
                    public KepaEngine::Tools::KpEventListener<MissionEvent> {
  public:
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::Label> nameMission;
    // The mission's length in a list row, the time left on the running mission.
    engine::Ref<engine::Label> time;
    std::vector<MissionRewardSlot> reward;
    // Shown while time remains.
    engine::Ref<engine::SceneObject> containerTime;
    // Shown once the mission is over.
    engine::Ref<engine::SceneObject> notifiDone;
    // This entry shows the running mission.
    bool instancedMission = false;
    engine::Ref<engine::Button> btnClaim;
    engine::Ref<engine::Button> btnWatchADS;
    engine::Color colorTextActive = engine::Color::white();
    engine::Color colorTextDeactive{0.85f, 0.85f, 0.85f, 1.0f};
    // The rewards drawn for the mission shown (run time).
    std::vector<ItemRewardInfo> cacheReward;

    // Shows the running mission, when there is one.
    void checkMission();
    // Shows `mission` (see the class comment); none blanks nothing and draws nothing.
    void setInfo(const ItemMissionObject* const& mission) override;
    // Plays the advertisement that takes 30 minutes off the running mission.
    void wathADS();
    // Pays the finished mission shown and ends it; nothing while it still runs.
    void claimMission();

    void OnKpEvent(TimeEvent eventType) override;
    void OnKpEvent(MissionEvent eventType) override;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Routine enableLate();
    void showTimer(const TimeCounterInfo& timer);
    void setClaimable(bool claimable);
    void setWatchable(bool watchable);

    const ItemMissionObject* drawnFor_ = nullptr;
    std::vector<PictureSlot> pictures_;
    bool listening_ = false;
    bool watching_ = false;
};

}  // namespace Mub
