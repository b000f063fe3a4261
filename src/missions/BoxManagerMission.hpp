#pragma once

// BoxManagerMission is the mission dialog: a start layer while no mission runs (it leads to the
// list), the list of missions to choose from (LayerContainerMision), and the processing layer
// that follows the running mission until it is claimed.
//
// On the dialog's root, so it wakes each time the dialog is shown: at the end of that frame it
// shows the processing layer when a "[Mission]" timer runs and the start layer otherwise, the
// list hidden either way. A claim (MissionEvent REMOVE) turns to the list, so the next mission
// can be chosen at once. Holds links only; main thread only.

#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class ItemMission;

class BoxManagerMission : public engine::Component,
                          public KepaEngine::Tools::KpEventListener<MissionEvent> {
  public:
    using Layer = engine::Ref<KepaEngine::Tools::UIElement>;

    // The dialog's panel, shown through it.
    Layer container;
    Layer layerStart;
    Layer layerProcessing;
    Layer layerContainer;
    // The running mission's entry on the processing layer.
    engine::Ref<ItemMission> running;

    // Opens the dialog.
    void show();
    // Turns from the start layer to the list (the start layer's button).
    void showList();
    // Shows the layer for the game as it stands: processing while a mission runs, start
    // otherwise; the list hidden.
    void showLayers();

    void OnKpEvent(MissionEvent eventType) override;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Routine layersAtEndOfFrame();
};

}  // namespace Mub
