#pragma once

// The era choice: when the top kind of a page evolves into several kinds, the player picks the
// leader of the next page's era. A leader is used up once as many zones chose it as it has
// final kinds; its choice is greyed out and cannot be picked. The first choice that can be
// picked is preselected; when none can, the confirm button is disabled and the dialog can only
// be closed, leaving the merged pair on the page.
//
// A list dialog over ItemSelectEra entries (one per leader) laid out by a grid, with a tab
// group that marks the chosen entry. The component lives on an object that stays active while
// the dialog (`container`) opens and closes.

#include <functional>
#include <vector>

#include "engine/scene/Ref.hpp"
#include "progression/ItemSelectEra.hpp"
#include "ui/BaseBox.hpp"

namespace engine {
class Button;
class Grid;
class SceneObject;
}  // namespace engine

namespace KepaEngine::Tools {
class KepaGroupTab;
class UIElement;
}  // namespace KepaEngine::Tools

namespace Mub {

class CreatureItem;
class ShopItemInfo;

class BoxSelectEra
    : public KepaEngine::Tools::BaseBox<BoxSelectEra, ItemSelectEra, const CreatureItem*> {
  public:
    // Layout of three or more choices, and of one or two: entry scale and grid cell width.
    static constexpr float kManyScale = 0.8f;
    static constexpr float kManyCellWidth = 156.5f;
    static constexpr float kFewScale = 1.0f;
    static constexpr float kFewCellWidth = 225.1f;
    // Seconds after the choice before the multiply-bonus offer opens.
    static constexpr double kOfferDelay = 2.0;

    engine::Ref<KepaEngine::Tools::UIElement> container;
    engine::Ref<KepaEngine::Tools::KepaGroupTab> tabs;
    // The grid that places the entries.
    engine::Ref<engine::Grid> grid;
    // The confirm button (disabled while nothing can be picked).
    engine::Ref<engine::Button> confirm;
    // The dialog's close button, shown only while nothing can be picked: the merged pair waits
    // on the page for the choice, so a choice that can be made must be made.
    engine::Ref<engine::SceneObject> closeButton;
    int indexSelect = 0;
    // The chosen leader.
    const CreatureItem* selectCreature = nullptr;
    // Index of the first choice that can be picked; -1 when none.
    int selectab = -1;
    // Opens the multiply-bonus offer for the chosen leader; empty until that dialog exists,
    // when nothing is offered.
    std::function<void(const CreatureItem&, const ShopItemInfo&)> openMultiplyBonusOffer;

    // Opens the choice between `leaders`, greying out those used up and preselecting the
    // first that is not.
    void show(const std::vector<const CreatureItem*>& leaders);
    // Sets the action run when the player confirms.
    void onClose(std::function<void()> action) { _onClose = std::move(action); }
    // Chooses entry `index` (bound to the tab group).
    void selectTab(int index);
    // Confirms the choice: now and then schedules the multiply-bonus offer, closes the dialog
    // and runs the onClose action. Does nothing while no choice can be picked.
    void ok();

    // Returns how many zones chose `kind` as the leader of one of their pages.
    static int countZonesUsing(const CreatureItem& kind);

  protected:
    std::function<void()> _onClose;
};

}  // namespace Mub
