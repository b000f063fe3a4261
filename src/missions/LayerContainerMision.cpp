/*
 * Fills the mission list from the catalogue and turns a row's press into a running mission. The
 * press reaches startFromRow as an untyped value, which is unpacked and handed to startMission.
 * That refuses while a mission timer is filed; otherwise it files a new one, swaps the layers and
 * raises the event, in that order.
 */
#include "missions/LayerContainerMision.hpp"

#include <memory>

#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/ItemMissionObject.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "missions/BoxManagerMission.hpp"
#include "missions/MissionRules.hpp"
#include "timers/TimeCounter.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "ui/UIElement.hpp"

namespace Mub {

void LayerContainerMision::onEnable() {
    std::vector<const ItemMissionObject*> missions;
    for (const ItemMissionObject* mission : GameDatabase::Instance().missionContainer) {
        if (mission != nullptr) missions.push_back(mission);
    }
    executeInfos(missions);
    if (engine::ScrollView* scroll = _scrollView.get()) scroll->resetPosition();
}

// The pointer form of any_cast gives null on a mismatch instead of throwing. The match is exact,
// so a non-const ItemMissionObject* is ignored too.
void LayerContainerMision::startFromRow(const std::any& data) {
    if (const auto* mission = std::any_cast<const ItemMissionObject*>(&data))
        startMission(*mission);
}

bool LayerContainerMision::startMission(const ItemMissionObject* mission) {
    GameManager* game = GameManager::Instance();
    if (mission == nullptr || game == nullptr) return false;
    GameDatabaseInstanced& database = game->Database();
    if (MissionRules::runningTimer(&database.timeCollection) != nullptr) return false;

    // Cleared only after the refusals above, so a refused start leaves the running mission's
    // watched mark alone.
    GameManager::saveSetting(MissionRules::kWatchedKey, false);
    TimeCounterInfo timer(MissionRules::timerID(*mission), mission->timeMission);
    if (TimeCounter* counter = TimeCounter::Instance()) {
        counter->addTimer(timer);
    } else {
        database.addTime(timer).firstTimeAdd = TimeCounter::CounterValue();
    }
    if (BoxManagerMission* box = parentBox.get()) {
        if (KepaEngine::Tools::UIElement* processing = box->layerProcessing.get())
            processing->showActive(true);
    }
    if (KepaEngine::Tools::UIElement* own = layer.get()) own->closeActive(true);
    // Raised last, so a listener that looks up the running timer finds it.
    KepaEngine::Tools::KpEventManager::TriggerEvent(MissionEvent{TypeEvent::ADD});
    return true;
}

}  // namespace Mub
