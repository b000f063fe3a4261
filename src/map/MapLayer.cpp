#include "map/MapLayer.hpp"

#include "engine/scene/SceneObject.hpp"
#include "map/Creature.hpp"

namespace Mub {

void MapLayer::setInfo(MapInstanceSaved* const& pInfo) {
    _info = pInfo;
}
void MapLayer::active() {}
void MapLayer::show() {}
void MapLayer::hide() {}
int MapLayer::Effecting() const {
    return effecting;
}
void MapLayer::Effecting(int value) {
    effecting = value;
}
bool MapLayer::addCreatureObject(CreatureInstanceSaved*, bool, std::function<void(Creature*)>) {
    return false;
}
void MapLayer::DestroyCreature(CreatureInstanceSaved*) {}
void MapLayer::addMoney(Creature&, int) {}
void MapLayer::spawnMixingEffect(engine::Vec3) {}
void MapLayer::BringForward(engine::SceneObject&) {}
int MapLayer::IndexOf(const std::string&) const {
    return 0;
}
void MapLayer::OnKpEvent(AddCreatureEvent) {}

MapLayer* buildMapLayer(engine::SceneObject& parent, const std::string& name, int) {
    engine::SceneObject* o = parent.createChild(name);
    o->setActive(false);
    return o->addComponent<MapLayer>();
}

}  // namespace Mub
