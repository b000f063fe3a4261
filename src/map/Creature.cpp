#include "map/Creature.hpp"

#include "engine/ui/Sprite.hpp"

namespace Mub {

void Creature::setInfo(CreatureInstanceSaved* const& info) {
    _info = info;
}
void Creature::OnPress(bool) {}
void Creature::effect() {}
void Creature::born() {}
void Creature::move(engine::Vec3) {}

}  // namespace Mub
