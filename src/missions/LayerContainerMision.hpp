#pragma once

// LayerContainerMision is the list of missions to choose from: every mission of the catalogue,
// in catalogue order, each row with its length, its rewards and a start button.
//
// Lives on the list layer of the mission dialog and fills itself each time that layer is
// enabled. Starting a mission makes its timer, shows the dialog's processing layer, closes the
// list and tells everybody (MissionEvent ADD). Only one mission runs at a time: while one does,
// starting another does nothing.

#include <any>

#include "engine/scene/Ref.hpp"
#include "missions/ItemMission.hpp"
#include "ui/BaseNormalBox.hpp"

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class BoxManagerMission;
class ItemMissionObject;

class LayerContainerMision
    : public KepaEngine::Tools::BaseNormalBox<ItemMission, const ItemMissionObject*> {
  public:
    // The template every row is made from.
    static constexpr const char* kRowTemplate = "Missions/ItemMission";

    // The dialog this list belongs to (its processing layer is shown on a start).
    engine::Ref<BoxManagerMission> parentBox;
    // This list's own layer, closed on a start.
    engine::Ref<KepaEngine::Tools::UIElement> layer;

    // Starts `mission` (see the class comment); none, or a mission while another runs, does
    // nothing. Returns whether it started.
    bool startMission(const ItemMissionObject* mission);
    // The rows' start action: `data` holds the row's mission (anything else is ignored).
    void startFromRow(const std::any& data);

  protected:
    void onEnable() override;
};

}  // namespace Mub
