#pragma once

// The reward dialog every screen shows what the player has just received through: a title
// over a row of cells, one per reward line, each with its picture and amount. When the dialog
// closes, every cell whose item has a place on screen (its inventory slot, or the object that
// declares itself the item's home) flies there, so the player sees where it went.
//
// Contract for callers: claim first, then `BoxReward::show(rewards, title)`; the dialog only
// shows, it never gives anything. present() finds the screen's dialog for callers that hold
// none and does nothing on a screen without one.
//
// The component lives on an object that stays active while its dialog (`container`) opens and
// closes, so the flights outlive the dialog. The cells are list entries under the grid of the
// list's attachment: 300 units wide for one or two rewards, 200 for more.

#include <string>
#include <vector>

#include "engine/scene/Ref.hpp"
#include "rewards/ItemRewardInfo.hpp"
#include "rewards/ItemRewardUI.hpp"
#include "ui/BaseBox.hpp"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class BoxReward : public KepaEngine::Tools::BaseBox<BoxReward, ItemRewardUI, ItemRewardInfo> {
  public:
    // Cell widths of the reward row: roomy for one or two rewards, tighter for more.
    static constexpr float kWideCell = 300.0f;
    static constexpr float kNarrowCell = 200.0f;
    // Panel depth of the flying rewards: over the dialogs, under the settings.
    static constexpr int kFlyPanelDepth = 95;

    engine::Ref<KepaEngine::Tools::UIElement> container;
    engine::Ref<engine::Label> titlelbl;

    // Vibrates, sizes the row's cells by the number of rewards, opens the dialog and lists
    // `infos` under `title`.
    void show(const std::vector<ItemRewardInfo>& infos, const std::string& title);
    // Shows `infos` in the screen's reward dialog; false (nothing shown) when there is none.
    static bool present(const std::vector<ItemRewardInfo>& infos, const std::string& title);
    // Returns the cell width the row uses for `count` rewards.
    static float cellWidthFor(std::size_t count);

    // Flies every shown cell that has a home on screen to it (run as the dialog closes).
    void flyRewards();

  private:
    void flyCell(const ItemRewardUI& cell);
};

}  // namespace Mub
