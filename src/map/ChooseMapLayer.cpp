/*
 * Keeps the map tabs in step with the opened maps of the chosen zone and decides which tab is
 * selected. Enabling the strip starts a routine that waits for the game, binds the tabs through
 * refresh and then restores the stored choice. An UnlockNewEra event also goes through refresh,
 * then waits for the main scene to stop moving before it selects the new map. Both paths rely on
 * the tab group having the same order as the shown items, since a tab is known only by its index.
 */
#include "map/ChooseMapLayer.hpp"

#include <string>
#include <vector>

#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "map/MainScene.hpp"
#include "ui/EventDelegate.hpp"
#include "ui/KepaGroupTab.hpp"
#include "ui/KepaTab.hpp"
#include "ui/WidgetKit.hpp"

namespace Mub {

namespace {

constexpr float kStripHeight = 200.0f;
// Added once to the whole width, so 20 on each side of the tabs.
constexpr float kStripMargin = 40.0f;

}  // namespace

void ChooseMapLayer::onAwake() {
    templateItem = MapItemInstanced::kTemplate;
    registerMapItemTemplate(engine());
}

void ChooseMapLayer::onEnable() {
    // Paired with the removal in onDisable. An era unlocked while the strip is off is not heard,
    // but the routine started here reads the maps afresh at the next enable.
    KepaEngine::Tools::KpEventManager::AddListener<UnlockNewEra>(this);
    startRoutine(enableRoutine());
}

void ChooseMapLayer::onDisable() {
    KepaEngine::Tools::KpEventManager::RemoveListener<UnlockNewEra>(this);
}

engine::Routine ChooseMapLayer::enableRoutine() {
    // The zone's pages are only known once the saves are in.
    while (!GameManager::readyForThisState("Main"))
        co_await engine::nextFrame();
    // The tabs must exist first, because the stored index is checked against their number.
    refresh();
    selectStoredTab();
}

void ChooseMapLayer::refresh() {
    GameManager* game = GameManager::Instance();
    if (game == nullptr) return;
    executeInfos(game->Database().getAllMapActiveInZone(game->ZoneChoosed()));

    const std::vector<MapItemInstanced*> shown = getActiveItems();
    const float count = static_cast<float>(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Centres the row on 0: three tabs stand at -180, 0 and 180, two at -90 and 90.
        const float x = (static_cast<float>(i) - (count - 1.0f) / 2.0f) * kTabSpacing;
        shown[i]->gameObject().setLocalPosition({x, 0.0f, 0.0f});
        // Moving each item to the end in turn leaves the siblings in page order, whatever order
        // they had before.
        shown[i]->gameObject().setAsLastSibling();
    }
    if (engine::Sprite* envelope = contentResize.get()) {
        // Three tabs give a width of 3 * 180 + 40 = 580.
        envelope->setSize({count * kTabSpacing + kStripMargin, kStripHeight});
        envelope->gameObject().setActive(!shown.empty());
    }
    if (KepaEngine::Tools::KepaGroupTab* group = tabs.get()) {
        // Filled again from nothing, one entry per shown item, so that index i means the same map
        // in the group and in getActiveItems(). selectAfterRelease depends on this.
        group->groupTab.clear();
        for (MapItemInstanced* entry : shown) {
            group->groupTab.emplace_back(
                entry->gameObject().getComponent<KepaEngine::Tools::KepaTab>());
        }
        group->reloadTabs();
    }
}

void ChooseMapLayer::selectStoredTab() {
    GameManager* game = GameManager::Instance();
    KepaEngine::Tools::KepaGroupTab* group = tabs.get();
    if (game == nullptr || group == nullptr) return;
    const std::string key = MainScene::kChooseMapKey + game->ZoneChoosed();
    int index = GameManager::loadSetting<int>(key, 0);
    // With three tabs, 0 to 2 are kept, while -1 or 3 becomes 0 and is written back, so the next
    // load starts from a valid index. The sign is tested before the cast to an unsigned type.
    if (index < 0 || static_cast<std::size_t>(index) >= group->groupTab.size()) {
        index = 0;
        GameManager::saveSetting(key, 0);
    }
    group->changeTab(index);
}

void ChooseMapLayer::OnKpEvent(UnlockNewEra e) {
    // Runs first so that the new map already has its tab when the routine searches for it.
    refresh();
    startRoutine(selectAfterRelease(e.mapID));
}

// The ID is taken by value because the routine outlives the event it came from; a reference could
// dangle after the first wait.
engine::Routine ChooseMapLayer::selectAfterRelease(std::string mapID) {
    // The new page's tab is chosen once the page that made it has settled.
    while (MainScene::InstanceRaw() == nullptr || MainScene::InstanceRaw()->MovingMap())
        co_await engine::nextFrame();
    // Tabs and items are read after the wait, as another refresh may have changed them meanwhile.
    // When no item has the ID, the selection stays as it is.
    KepaEngine::Tools::KepaGroupTab* group = tabs.get();
    if (group == nullptr) co_return;
    const std::vector<MapItemInstanced*> shown = getActiveItems();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i]->_info != nullptr && shown[i]->_info->id == mapID) {
            group->changeTab(static_cast<int>(i));
            co_return;
        }
    }
}

ChooseMapLayer* buildChooseMapLayer(engine::SceneObject& parent, int panelDepth) {
    engine::SceneObject* strip = parent.createChild("ChooseMapLayer");
    // Put together switched off: the strip binds its tabs as soon as it is enabled.
    strip->setActive(false);
    // The centre lies at -960 + 100 + 20 = -840, which puts the lower edge 20 above -960.
    strip->setLocalPosition({0.0f, -960.0f + kStripHeight / 2.0f + 20.0f, 0.0f});
    strip->addComponent<engine::Panel>()->setDepth(panelDepth);
    engine::Sprite& envelope = kit::addSprite(*strip, "Envelope", "UI/Panel", {0, 0},
                                              {kStripMargin, kStripHeight}, 0, true);
    envelope.setColor({1.0f, 1.0f, 1.0f, 0.6f});
    // Shown once there are tabs to hold.
    envelope.gameObject().setActive(false);
    engine::SceneObject* content = strip->createChild("Tabs");
    auto* group = content->addComponent<KepaEngine::Tools::KepaGroupTab>();
    // The strip picks its tab itself once the game is ready: no choice of tab 0 on start.
    group->autoInit = false;
    group->isLockOnEnable = true;
    group->onChooseIndex.emplace_back(std::function<void(int)>([](int index) {
        if (MainScene* scene = MainScene::Instance()) scene->ChooseMap(index);
    }));
    auto* box = strip->addComponent<ChooseMapLayer>();
    box->attachMent = engine::Ref<engine::SceneObject>(content);
    box->contentResize = engine::Ref<engine::Sprite>(&envelope);
    box->tabs = engine::Ref<KepaEngine::Tools::KepaGroupTab>(group);
    // Switched on last: the links set above have to be in place when onEnable starts its routine.
    strip->setActive(true);
    return box;
}

}  // namespace Mub
