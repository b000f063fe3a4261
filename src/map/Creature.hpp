#pragma once

// Creature is the component of one creature or egg object on a map page: it shows the kind's
// picture, makes its outline pressable, forwards presses to its page, plays the birth, tap and
// walk animations, and - for creatures, not eggs - pays coins on its own every 5 seconds.

#include <functional>

#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "ui/BaseItem.hpp"

namespace engine {
class Sprite;
}

namespace Mub {

class CreatureInstanceSaved;
class CreatureItem;
class MapLayer;

class Creature : public KepaEngine::Tools::BaseItem<CreatureInstanceSaved*> {
  public:
    using PressHandler =
        std::function<void(CreatureInstanceSaved*, const CreatureItem*, Creature*, bool)>;

    // Binds the record and shows its kind.
    void setInfo(CreatureInstanceSaved* const& info) override;
    CreatureInstanceSaved* info() const { return _info; }
    // The catalogue kind of the record (nullptr when unknown).
    const CreatureItem* item() const { return cacheItem; }

    // Finger down (true) or lifted (false) on the creature.
    void OnPress(bool pressed);
    // Tap animation.
    void effect();
    // Starts a birth: eggs drop in from the top of the page, creatures grow in.
    void born();
    // Walks to `destination` (page space) in 5 s, unless held.
    void move(engine::Vec3 destination);

    // The picture widget (animations move and scale it, not the object).
    engine::Ref<engine::Sprite> skin;
    // Set by the page to its press handler.
    PressHandler _onPress;
    bool blockMove = false;

  protected:
    const CreatureItem* cacheItem = nullptr;
};

}  // namespace Mub
