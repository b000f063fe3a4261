#pragma once

// One creature card of the evolution-bonus offer: the kind's picture fitted into the icon's
// own size, and its name. The picture and the name are kept drawn just above the card, so a
// card placed at any depth never hides them.

#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "progression/PictureSlot.hpp"
#include "ui/BaseItem.hpp"

namespace engine {
class Label;
class Sprite;
class Widget;
}  // namespace engine

namespace Mub {

class CreatureItem;

class ItemCreatureUI : public KepaEngine::Tools::BaseItem<const CreatureItem*> {
  public:
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::Label> nameMub;
    // The icon's size when the card was made: every picture is fitted into it.
    engine::Vec2 cacheSize{};
    // The card's own widget.
    engine::Ref<engine::Widget> widgetParent;

    // Shows `kind`: its "Default" picture and its name; none blanks both.
    void setInfo(const CreatureItem* const& kind) override;

  protected:
    void awake() override;
    void lateUpdate() override;

  private:
    PictureSlot picture_;
};

}  // namespace Mub
