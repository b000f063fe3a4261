#pragma once

// One choice of the era choice: the leader's picture and the name of the era it starts. A
// leader already used up in other zones is greyed out and cannot be picked.

#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "progression/PictureSlot.hpp"
#include "ui/BaseItem.hpp"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace Mub {

class CreatureItem;

class ItemSelectEra : public KepaEngine::Tools::BaseItem<const CreatureItem*> {
  public:
    // Tint of a choice that cannot be picked.
    static constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

    engine::Ref<engine::Sprite> icon;
    // The entry's own card.
    engine::Ref<engine::Sprite> card;
    // The box the leader's picture is fitted into, in the entry's units.
    engine::Vec2 claim{150.0f, 150.0f};
    engine::Ref<engine::Label> nameEra;

    // Shows leader `kind`: the era's name and the leader's picture.
    void setInfo(const CreatureItem* const& kind) override;
    // Tints the picture and the card white when the choice can be picked, grey otherwise.
    void setEnable(bool selectable);

  private:
    PictureSlot picture_;
};

}  // namespace Mub
