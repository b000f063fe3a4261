#include "shops/BoxShopCreature.hpp"

#include "engine/scene/SceneObject.hpp"

namespace Mub {

void BoxShopCreature::show() {}

BoxShopCreature* buildBoxShopCreature(engine::SceneObject& ui) {
    return ui.createChild("BoxShopCreature")->addComponent<BoxShopCreature>();
}

}  // namespace Mub
