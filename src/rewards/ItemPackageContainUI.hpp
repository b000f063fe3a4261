#pragma once

// One prize of the magic case's preview: the prize's picture ("Content", else its own) fitted
// into the icon's box, and what it holds ("1K -> 6K", "Random Mub", a booster's time).

#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "progression/PictureSlot.hpp"
#include "ui/BaseItem.hpp"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace Mub {

class BaseItemGame;

class ItemPackageContainUI : public KepaEngine::Tools::BaseItem<const BaseItemGame*> {
  public:
    // May be unset: an entry without a picture shows its text only.
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::Label> content;
    // Optional: the prize's name.
    engine::Ref<engine::Label> title;

    // Shows `item`: its picture, its content text and its name; none blanks the entry.
    void setInfo(const BaseItemGame* const& item) override;

  protected:
    void awake() override;

  private:
    engine::Vec2 iconBox_{0.0f, 0.0f};
    PictureSlot picture_;
};

}  // namespace Mub
