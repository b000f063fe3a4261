#pragma once

// One cell of the reward roulette: the prize's picture on a cell, the text under it, and the
// glowing frame of the highlight that runs over the cells.
//
// choose(on) tints the picture and the cell with colorChoose (lit) or ColorUnchoose (dimmed)
// and shows or hides the frame. The picture of a super-income boost is its "X4" one while the
// income is already doubled or more, as claiming it then gives four times the income.
// Holds its widgets weakly; any may be unset and is then skipped.

#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "progression/PictureSlot.hpp"
#include "rewards/ItemPackRewardADSInfo.hpp"
#include "ui/BaseItem.hpp"

namespace engine {
class Label;
class SceneObject;
class Sprite;
class Widget;
}  // namespace engine

namespace Mub {

class ItemPackRewardADS : public KepaEngine::Tools::BaseItem<ItemPackRewardADSInfo> {
  public:
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::Label> content;
    // The cell's own widget, tinted with the picture.
    engine::Ref<engine::Widget> cell;
    // The highlight's frame, shown while the cell is chosen.
    engine::Ref<engine::SceneObject> highlight;
    engine::Color colorChoose{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color ColorUnchoose{0.72f, 0.68f, 0.8f, 1.0f};
    // The box the picture is fitted into.
    engine::Vec2 iconBox{100.0f, 100.0f};

    // Shows the prize: its picture (see pictureState) fitted into iconBox, and its content.
    void setInfo(const ItemPackRewardADSInfo& pInfo) override;
    // Lights the cell (on) or dims it.
    void choose(bool on);
    // Tells whether the cell is lit.
    bool chosen() const { return chosen_; }

    // Returns the picture state `item` is shown in: "X4" for a super-income boost while the
    // income factor in force is 2 or more, "Default" otherwise.
    static const char* pictureState(const BaseItemGame* item);

  private:
    PictureSlot picture_;
    bool chosen_ = false;
};

}  // namespace Mub
