#pragma once

// One cell of the reward dialog: the picture of what was received, fitted into the cell's
// picture box, and its amount in short form ("12K").
//
// Holds its widgets weakly; either may be unset and is then skipped. The picture box is the
// icon's size at the first showing, so a template decides it by sizing the icon.

#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "progression/PictureSlot.hpp"
#include "rewards/ItemRewardInfo.hpp"
#include "ui/BaseItem.hpp"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace Mub {

class ItemRewardUI : public KepaEngine::Tools::BaseItem<ItemRewardInfo> {
  public:
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::Label> quantity;
    // The box pictures are fitted into; 0 x 0 until the first showing takes the icon's size.
    engine::Vec2 cacheSizeIcon{0.0f, 0.0f};

    // Shows `pInfo`: its override picture, else its item's "Default" picture once loaded,
    // fitted into cacheSizeIcon; and its amount. A line without an item shows only the amount.
    void setInfo(const ItemRewardInfo& pInfo) override;

  private:
    PictureSlot picture_;
};

}  // namespace Mub
