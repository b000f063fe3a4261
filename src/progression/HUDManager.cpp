#include "progression/HUDManager.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"

namespace Mub {

void HUDManager::showBoxFullSlot() {}
bool HUDManager::isBoxFullSlotOpen() const {
    return false;
}
void HUDManager::showBoxNotEnough(const BaseItemGame*) {}
void HUDManager::showBoxEvo(const CreatureItem*, const CreatureItem*, CreatureInstanceSaved*) {}
void HUDManager::checkEvolutionPack() {}
void HUDManager::checkExistMultiplyBonus() {}
void HUDManager::checkExistPackage() {}
void HUDManager::updateTimeMixing() {}
void HUDManager::showFullSlotIcon(bool) {}
void HUDManager::hideHand() {}
void HUDManager::ActiveObject(engine::SceneObject*, const std::string&, bool) {}
void HUDManager::showBoxShopCreature() {}
void HUDManager::showBoxCollectionCreature() {}
void HUDManager::showChooseZoneLayer() {}
void HUDManager::showBoxSetting() {}
void HUDManager::SaveGame() {}

HUDManager* buildHud(engine::SceneObject& ui) {
    return ui.createChild("HUD")->addComponent<HUDManager>();
}

}  // namespace Mub
