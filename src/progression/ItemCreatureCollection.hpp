#pragma once

// One slot of the creature album: a kind's name and its picture, in colour once the player
// discovered the kind and as a black silhouette before. Every picture is scaled to the same
// height, keeping its aspect, so the kinds of an era line up; a picture that would then be
// wider than the slot's picture box (the winged top kinds) is scaled to its width instead.

#include "engine/scene/Ref.hpp"
#include "progression/PictureSlot.hpp"
#include "ui/BaseItem.hpp"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace Mub {

class CreatureItem;

class ItemCreatureCollection : public KepaEngine::Tools::BaseItem<const CreatureItem*> {
  public:
    engine::Ref<engine::Label> label;
    engine::Ref<engine::Sprite> sprite;
    // The height every picture is scaled to, in the slot's units.
    float claimHeight = 150.0f;
    // The widest a picture may be, in the slot's units (0: no limit).
    float claimWidth = 0.0f;

    // Shows `kind`: its name, its tint from the player's record and its picture.
    void setInfo(const CreatureItem* const& kind) override;

  private:
    PictureSlot picture_;
};

}  // namespace Mub
