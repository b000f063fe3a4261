/*
 * Switches the mission dialog between its start, processing and list layers. Enabling subscribes
 * to mission events and starts a routine that picks the layer from the running timer at the end of
 * the frame. After that, the start button or a claim turns to the list.
 */
#include "missions/BoxManagerMission.hpp"

#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "missions/MissionRules.hpp"
#include "ui/UIElement.hpp"

namespace Mub {

using KepaEngine::Tools::KpEventManager;
using KepaEngine::Tools::UIElement;

namespace {

// An unlinked or destroyed layer is skipped, so a dialog without one of them still works.
void setLayer(const BoxManagerMission::Layer& layer, bool shown) {
    UIElement* element = layer.get();
    if (element == nullptr) return;
    if (shown) {
        element->showActive(true);
    } else {
        element->closeActive(true);
    }
}

}  // namespace

void BoxManagerMission::onEnable() {
    KpEventManager::AddListener<MissionEvent>(this);
    startRoutine(layersAtEndOfFrame());
}

void BoxManagerMission::onDisable() {
    KpEventManager::RemoveListener<MissionEvent>(this);
    // Stops a pending layer choice if the dialog is hidden again within the same frame.
    stopAllRoutines();
}

engine::Routine BoxManagerMission::layersAtEndOfFrame() {
    co_await engine::endOfFrame();
    showLayers();
}

void BoxManagerMission::show() {
    if (UIElement* element = container.get()) element->show();
}

void BoxManagerMission::showList() {
    setLayer(layerStart, false);
    setLayer(layerContainer, true);
}

void BoxManagerMission::showLayers() {
    GameManager* game = GameManager::InstanceRaw();
    // Without a game no mission counts as running, which leads to the start layer.
    const bool runs =
        game != nullptr && MissionRules::runningTimer(&game->Database().timeCollection) != nullptr;
    setLayer(layerStart, !runs);
    setLayer(layerProcessing, runs);
    setLayer(layerContainer, false);
}

void BoxManagerMission::OnKpEvent(MissionEvent eventType) {
    if (eventType.type != TypeEvent::REMOVE) return;
    setLayer(layerContainer, true);
    setLayer(layerProcessing, false);
}

}  // namespace Mub
