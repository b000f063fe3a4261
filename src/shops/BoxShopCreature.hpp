#pragma once

// The creature shop: the zone's creatures up to four unlocked kinds below the best one
// reached, bought with coins, crystals or by watching an advertisement; a bought creature
// arrives as an egg on the page it belongs to.

#include "core/Singleton.hpp"

namespace engine {
class SceneObject;
}

namespace Mub {

class BoxShopCreature : public KepaEngine::Tools::Singleton<BoxShopCreature> {
  public:
    // Opens the shop.
    void show();
};

// Builds the creature shop under `ui`, hidden until opened.
BoxShopCreature* buildBoxShopCreature(engine::SceneObject& ui);

}  // namespace Mub
