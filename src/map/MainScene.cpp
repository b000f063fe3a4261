#include "map/MainScene.hpp"

#include "engine/scene/SceneObject.hpp"
#include "map/MapLayer.hpp"

namespace Mub {

MapLayer* MainScene::CurrentLayer() const {
    if (currentIndexPool < 0 || static_cast<std::size_t>(currentIndexPool) >= mapPool.size())
        return nullptr;
    return mapPool[static_cast<std::size_t>(currentIndexPool)].get();
}
void MainScene::MovingMap(bool value) {
    movingMap = value;
}
void MainScene::AllowDrag(bool value) {
    allowDrag = value;
}
void MainScene::MovingMub(bool) {}
bool MainScene::chooseZone(const ZoneObject&) {
    return true;
}
void MainScene::ChooseMap(int) {}
void MainScene::updateMapLayer() {}
void MainScene::DragMapLayer(engine::Vec2, int, bool) {}
void MainScene::showBoxTreasure() {}
void MainScene::writeIncomePerHour() {}
void MainScene::OnKpEvent(AddCreatureEvent) {}
void MainScene::OnKpEvent(UnlockNewEra) {}

MainScene* buildMainScene(engine::SceneObject& ui) {
    return ui.createChild("MainScene")->addComponent<MainScene>();
}

}  // namespace Mub
