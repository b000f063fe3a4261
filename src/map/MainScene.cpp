/*
 * Runs the gameplay screen: two page layers that take turns showing the maps of the current zone,
 * the page drag, zone changes, the income label and the treasure. currentIndexPool names the layer
 * in use within mapPool, while currentPageMapLayer is an index into MapObjects, the zone's sorted
 * maps. ChooseMap and chooseZone rebuild that list before updateMapLayer binds a page from it; a
 * drag binds the incoming page itself. movingMap and allowDrag keep the tab buttons locked while a
 * page is being dragged or slides.
 */
#include "map/MainScene.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/IMachineItem.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/CreatureInstanceSaved.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "economy/BigAmount.hpp"
#include "economy/objExtend.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/Widget.hpp"
#include "map/ChooseMapLayer.hpp"
#include "map/ChooseZoneLayer.hpp"
#include "map/DragPage.hpp"
#include "map/MapLayer.hpp"
#include "progression/HUDManager.hpp"
#include "timers/TimeCounter.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "ui/AlphaController.hpp"
#include "ui/KepaGroupTab.hpp"
#include "ui/KepaTab.hpp"
#include "ui/WidgetKit.hpp"

namespace Mub {

namespace {

constexpr const char* kMainState = "Main";
// The treasure waits this long after the game is ready, so it arrives on a settled page.
constexpr double kTreasureDelay = 1.0;
// The first kind whose reach brings the treasure ("Mub8").
constexpr int kTreasureFromKind = 8;
// In front of every creature of its page (they count up from 0 in steps of 5, one per object
// on the page) and behind the merge bursts, which sort in front of 100000.
constexpr int kTreasureDepth = 90000;

// What a page layer fades with: its alpha controller (page and panel together), else its
// own panel, else the first panel inside it.
engine::AlphaTarget* layerAlpha(const MapLayer& layer) {
    if (KepaEngine::Tools::AlphaController* controller = layer.alpha.get()) return controller;
    if (auto* own = layer.gameObject().getComponent<engine::Panel>()) return own;
    return layer.gameObject().getComponentInChildren<engine::Panel>(true);
}

void setLayerAlpha(MapLayer& layer, float alpha) {
    if (engine::AlphaTarget* target = layerAlpha(layer)) target->setAlpha(alpha);
}

// Reads the kind number of a creature ID ("Mub12" -> 12); 0 when it is none.
int kindNumber(const std::string& creatureID) {
    constexpr std::string_view kWord = "Mub";
    // "Mub" on its own is rejected as well, since at least one digit has to follow.
    if (creatureID.size() <= kWord.size() || creatureID.compare(0, kWord.size(), kWord) != 0) {
        return 0;
    }
    int number = 0;
    for (std::size_t i = kWord.size(); i < creatureID.size(); ++i) {
        const char c = creatureID[i];
        // The size is tested before the next digit is added: at most 100000 goes in and 1000009
        // comes out, well within int. A stray character, as in "Mub12x", makes the whole ID count
        // as 0.
        if (c < '0' || c > '9' || number > 100000) return 0;
        number = number * 10 + (c - '0');
    }
    return number;
}

}  // namespace

// Gives nullptr for an empty pool, an index out of range or a layer that is gone, so callers test
// the result before using it.
MapLayer* MainScene::CurrentLayer() const {
    if (currentIndexPool < 0 || static_cast<std::size_t>(currentIndexPool) >= mapPool.size())
        return nullptr;
    return mapPool[static_cast<std::size_t>(currentIndexPool)].get();
}

MapLayer* MainScene::AnotherLayer() const {
    // A negative index turns into a huge unsigned number here, so the single bound check below
    // covers it too.
    const auto other = static_cast<std::size_t>(AnotherIndexPool());
    return other < mapPool.size() ? mapPool[other].get() : nullptr;
}

// Set the flag through this method, as AllowDrag does for its own: a direct write would leave the
// tab buttons in their old state.
void MainScene::MovingMap(bool value) {
    movingMap = value;
    refreshTabButtons();
}

void MainScene::AllowDrag(bool value) {
    allowDrag = value;
    refreshTabButtons();
}

void MainScene::MovingMub(bool) {
    refreshTabButtons();
}

void MainScene::refreshTabButtons() {
    KepaEngine::Tools::KepaGroupTab* group = ChoseMapLayer.get();
    if (group == nullptr) return;
    // A tab pressed during a drag or slide would make ChooseMap swap the layers under the moving
    // page.
    const bool free = !movingMap && !allowDrag;
    for (const auto& tab : group->groupTab) {
        KepaEngine::Tools::KepaTab* live = tab.get();
        if (live == nullptr) continue;
        if (engine::Button* button = live->button()) button->setInteractable(free);
    }
}

// --- life ---

void MainScene::onAwake() {}

void MainScene::start() {
    startRoutine(startUp());
}

void MainScene::onEnable() {
    KepaEngine::Tools::KpEventManager::AddListener<UnlockNewEra>(this);
    KepaEngine::Tools::KpEventManager::AddListener<AddCreatureEvent>(this);
    KepaEngine::Tools::KpEventManager::AddListener<TreasureBoxOfferEvent>(this);
    // Apart from startUp, this runs each time the screen is switched on, so the income label is
    // written anew when the screen comes back.
    startRoutine(incomeRoutine());
}

// Mirrors the three registrations of onEnable; a listener type added there has to be removed here
// too.
void MainScene::onDisable() {
    KepaEngine::Tools::KpEventManager::RemoveListener<UnlockNewEra>(this);
    KepaEngine::Tools::KpEventManager::RemoveListener<AddCreatureEvent>(this);
    KepaEngine::Tools::KpEventManager::RemoveListener<TreasureBoxOfferEvent>(this);
}

// Polls once a frame until the game is ready, and only then reads the zone's maps and binds the
// first page.
engine::Routine MainScene::startUp() {
    while (!GameManager::readyForThisState(kMainState))
        co_await engine::nextFrame();
    refreshMapObjects();
    updateMapLayer();
}

engine::Routine MainScene::incomeRoutine() {
    while (!GameManager::readyForThisState(kMainState))
        co_await engine::nextFrame();
    writeIncomePerHour();
}

void MainScene::onApplicationFocus(bool focused) {
    if (!focused) {
        isMinized = true;
        return;
    }
    if (isMinized) {
        const TimeCounter* timer = TimeCounter::InstanceRaw();
        // Without a time counter the time away counts as 0.
        const double away =
            timer != nullptr ? TimeCounter::CounterValue() - timer->minimizeTime : 0.0;
        const GameManager* game = GameManager::InstanceRaw();
        const double treasureAfter = game != nullptr
                                         ? game->TimeAFKShowBoxTreasure()
                                         : GameDatabase::Instance().timeAFKShowBoxTreasure;
        // The time has to exceed the limit: with a limit of 300, an absence of 301 offers the
        // treasure and one of exactly 300 does not.
        if (away > treasureAfter) {
            isMinized = false;
            showBoxTreasure();
        }
    }
    if (KepaEngine::Tools::KepaGroupTab* group = ChoseMapLayer.get()) {
        if (group->isLive()) group->changeTabUI(currentPageMapLayer);
    }
}

// --- pages ---

void MainScene::refreshMapObjects() {
    GameManager* game = GameManager::Instance();
    if (game == nullptr) {
        // An empty list makes updateMapLayer return before it indexes a page.
        MapObjects.clear();
        return;
    }
    MapObjects = game->Database().getAllMapActiveInZone(game->ZoneChoosed());
    const auto& order = GameDatabase::Instance().MapCollection;
    // A map's page number is its place in the catalogue's collection. A map not listed there gets
    // order.size() and sorts last, and the stable sort keeps several such maps in the order the
    // player's database gave them.
    auto pageOf = [&order](const MapInstanceSaved* map) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (order[i] != nullptr && order[i]->itemID == map->id) return i;
        }
        return order.size();
    };
    std::stable_sort(MapObjects.begin(), MapObjects.end(),
                     [&pageOf](const MapInstanceSaved* a, const MapInstanceSaved* b) {
                         return pageOf(a) < pageOf(b);
                     });
}

void MainScene::updateMapLayer() {
    if (TreasureShown() && currentPageMapLayer != 0) hideTreasure();
    tryShowBoxRewardAds();
    if (MapLayer* other = AnotherLayer()) other->hide();
    MapLayer* current = CurrentLayer();
    if (current == nullptr || MapObjects.empty()) return;
    // A page index from an older save (or a zone with fewer pages) shows the nearest page.
    currentPageMapLayer =
        std::clamp(currentPageMapLayer, 0, static_cast<int>(MapObjects.size()) - 1);
    current->show();
    current->setInfo(MapObjects[static_cast<std::size_t>(currentPageMapLayer)]);
    // The treasure stays on the first page even when the other layer now shows it.
    if (TreasureShown()) attachTreasure();
    if (KepaEngine::Tools::KepaGroupTab* group = ChoseMapLayer.get()) {
        group->changeTabUI(currentPageMapLayer);
    }
}

void MainScene::ChooseMap(int index) {
    if (GameManager* game = GameManager::Instance()) {
        // The zone's ID is part of the key, so each zone has a saved page of its own. The index is
        // stored as given; updateMapLayer limits only the one in use.
        GameManager::saveSetting(kChooseMapKey + game->ZoneChoosed(), index);
    }
    refreshMapObjects();
    const MapLayer* current = CurrentLayer();
    // The layers swap only when the visible one shows a different map from the one asked for: the
    // new page then appears on the other layer and updateMapLayer hides the old one. Choosing the
    // page already shown keeps its layer, and an index out of range does not swap either.
    if (current != nullptr && current->gameObject().activeInHierarchy() &&
        current->info() != nullptr && index >= 0 &&
        static_cast<std::size_t>(index) < MapObjects.size() &&
        current->info() != MapObjects[static_cast<std::size_t>(index)]) {
        currentIndexPool = AnotherIndexPool();
    }
    currentPageMapLayer = index;
    updateMapLayer();
}

void MainScene::bringInFront(MapLayer& front, MapLayer& back) {
    // Each layer is one or more panels (the page and the labels above it): lift the whole
    // front group over the back one by swapping their bases.
    auto panelsOf = [](MapLayer& layer) {
        return layer.gameObject().getComponentsInChildren<engine::Panel>(true);
    };
    const auto frontPanels = panelsOf(front);
    const auto backPanels = panelsOf(back);
    if (!frontPanels.empty() && !backPanels.empty()) {
        auto lowest = [](const std::vector<engine::Panel*>& panels) {
            int low = panels.front()->depth();
            for (const engine::Panel* p : panels)
                low = std::min(low, p->depth());
            return low;
        };
        const int frontBase = lowest(frontPanels);
        const int backBase = lowest(backPanels);
        // With front panels at depths 11 and 12 and back panels at 14 and 15 the bases differ by
        // 3, so the front moves to 14 and 15 and the back to 11 and 12. Spacing inside each group
        // is kept, and a front group that is already higher keeps its depths.
        if (frontBase < backBase) {
            for (engine::Panel* p : frontPanels)
                p->setDepth(p->depth() + (backBase - frontBase));
            for (engine::Panel* p : backPanels)
                p->setDepth(p->depth() - (backBase - frontBase));
        }
    }
    // Equal depths draw in hierarchy order: last is on top.
    front.gameObject().setAsLastSibling();
}

// One drag makes three kinds of call: index 0 picks the side and readies the other layer, later
// ones move that layer, and EndDrag starts the slide that completes or takes back the turn.
// allowDrag carries the verdict of the first call to the other two.
void MainScene::DragMapLayer(engine::Vec2 delta, int index, bool EndDrag) {
    // A running slide still owns both layers. A drag begun meanwhile stays without effect even
    // after the slide ends, because its index 0 call was dropped here and allowDrag is then false.
    if (movingMap) return;
    MapLayer* current = CurrentLayer();
    MapLayer* other = AnotherLayer();
    if (current == nullptr || other == nullptr) return;
    const int pages = static_cast<int>(MapObjects.size());

    if (!EndDrag && index == 0) {
        // Moving right gives side 1 and the previous page, moving left gives -1 and the next one:
        // from page 2 a drag to the right targets page 1.
        const int side = delta.x >= 0.0f ? 1 : -1;
        cacheSideDrag = side;
        const int target = currentPageMapLayer - side;
        // On page 0 a drag to the right targets -1 and is refused. It stays refused when the
        // finger turns back, since the side is chosen only in this call.
        AllowDrag(target >= 0 && target < pages);
        if (!allowDrag) return;
        // The incoming page starts one page width out on the side it enters from, at x = -1080 for
        // side 1. Later calls add the finger's whole travel to this start, so it must not change
        // during the drag.
        cachePosDrag = {-kPageWidth * static_cast<float>(side), 0.0f};
        other->gameObject().setLocalPosition({cachePosDrag.x, cachePosDrag.y, 0.0f});
        other->setInfo(MapObjects[static_cast<std::size_t>(target)]);
        other->active();
        bringInFront(*other, *current);
        return;
    }

    if (!EndDrag) {
        if (!allowDrag) return;
        float x = cachePosDrag.x + delta.x;
        // The incoming page stops where it covers the screen, however far the finger goes.
        if (cacheSideDrag < 0) x = std::max(x, 0.0f);
        // For side 1, starting at -1080, a travel of 300 gives -780, while 1200 is held at 0.
        if (cacheSideDrag > 0) x = std::min(x, 0.0f);
        other->gameObject().setLocalPosition({x, cachePosDrag.y, 0.0f});
        // The alpha is the share of the page width covered so far: 270 of 1080 units gives 0.25.
        setLayerAlpha(*other, std::fabs(x - cachePosDrag.x) / kPageWidth);
        return;
    }

    if (!allowDrag) return;
    engine::tween::killById(kMapMovingTween);
    engine::SceneObject& incoming = other->gameObject();
    const float moved = std::fabs(incoming.localPosition().x - cachePosDrag.x);
    engine::Sequence& slide = engine::tween::sequence();
    slide.setId(kMapMovingTween).bindTo(*this);
    float targetAlpha = 0.0f;
    engine::Ref<MapLayer> leaving;
    // Only a distance above the threshold turns the page; an equal or shorter one sends the
    // incoming layer back to its start.
    if (moved > threshHoldDragLayerPage) {
        tryShowBoxRewardAds();
        hideTreasure();
        slide.append(engine::tween::moveXTo(incoming, 0.0f, kSlideSeconds));
        currentPageMapLayer = std::clamp(currentPageMapLayer - cacheSideDrag, 0, pages - 1);
        // Both indexes change before the slide has run, so from here on CurrentLayer means the
        // incoming layer. The old one is kept in leaving for the completion callback to hide.
        currentIndexPool = std::abs(currentIndexPool - 1);
        if (KepaEngine::Tools::KepaGroupTab* group = ChoseMapLayer.get()) {
            group->changeTabUI(currentPageMapLayer);
        }
        targetAlpha = 1.0f;
        changingMap = true;
        leaving = engine::Ref<MapLayer>(current);
    } else {
        slide.append(engine::tween::moveXTo(incoming, cachePosDrag.x, kSlideSeconds));
        // The page was not turned, so the layer to hide at the end is the one that was being
        // dragged in.
        leaving = engine::Ref<MapLayer>(other);
    }
    // From here until the completion callback new drags are ignored, the tabs are locked and the
    // blocker lies over the pages.
    MovingMap(true);
    if (engine::SceneObject* blocker = blockTouch.get()) blocker->setActive(true);
    if (engine::AlphaTarget* fade = layerAlpha(*other)) {
        // Appended, so the fade begins after the move and the lock lasts twice kSlideSeconds.
        // Without a fade target the interval below keeps the same length.
        slide.append(engine::tween::fadeTo(*fade, targetAlpha, kSlideSeconds));
    } else {
        slide.appendInterval(kSlideSeconds);
    }
    engine::Ref<MainScene> self(this);
    // Releases the locks taken for the drag and the slide. Code that kills the slide, as
    // chooseZone does, has to release them itself.
    slide.onComplete([self, leaving] {
        MainScene* scene = self.get();
        if (scene == nullptr) return;
        scene->changingMap = false;
        scene->MovingMap(false);
        scene->AllowDrag(false);
        if (engine::SceneObject* blocker = scene->blockTouch.get()) blocker->setActive(false);
        if (MapLayer* layer = leaving.get()) layer->hide();
    });
}

// --- zones ---

bool MainScene::chooseZone(const ZoneObject& zone) {
    GameManager* game = GameManager::Instance();
    if (game == nullptr) return false;
    GameDatabaseInstanced& database = game->Database();
    ZoneInfoSaved* record = database.getZoneInfo(zone.itemID);
    // Checked before anything is changed, so without a record the player stays in the current zone
    // with the coins untouched.
    if (record == nullptr) {
        engine::log().warn("zone \"{}\" has no progress record; not entered", zone.itemID);
        return false;
    }
    bool result = true;
    if (!record->IsUnLock()) {
        const BigAmount price(KepaEngine::Tools::objExtend::clearDot(zone.moneyToUnlock));
        BaseItemGameInstanced* coins = database.getItem("Coin");
        // Owning exactly the price is enough: 100 coins buy a zone for 100, 99 do not. A refusal
        // returns before the current zone, its pages or the bank timers are touched.
        if (coins == nullptr || coins->QuantityBig() < price) {
            if (HUDManager* hud = HUDManager::Instance()) {
                hud->showBoxNotEnough(GameDatabase::Instance().getItemInventory("Coin"));
            }
            return false;
        }
        // Payment and unlocking follow each other with no return between them, so the price is not
        // taken for a zone that stays locked.
        coins->addQuantity(-price, true);
        record->IsUnLock(true);
        result = false;
    }

    // Only the bank of the zone the player is in fills.
    bool banksChanged = false;
    for (const ZoneObject* each : GameDatabase::Instance().ZoneCollection) {
        if (each == nullptr || each->coinBank == nullptr) continue;
        const bool paused = each->itemID != zone.itemID;
        for (const auto& timer : database.timeRestore) {
            // A timer counts as the bank's when its ID contains the bank's item ID. Comparing the
            // flag as well means the time file is marked dirty only when a timer really switched.
            if (timer && timer->id.find(each->coinBank->itemID) != std::string::npos &&
                timer->pause != paused) {
                timer->pause = paused;
                banksChanged = true;
            }
        }
    }
    if (banksChanged) GameManager::markDirty(GameManager::kTimeFile);

    // Read before the zone is set on the next line, which would make the two IDs equal.
    const bool changed = game->ZoneChoosed() != zone.itemID;
    game->ZoneChoosed(zone.itemID);
    // Has to follow the zone change, because the total it shows is that of the current zone.
    writeIncomePerHour();
    for (const auto& owned : database.inventory) {
        if (!owned || owned->item == nullptr || !owned->item->variantLevel) continue;
        // Called once the new zone is set, so a machine that reads the current zone while being
        // enabled gets the new one.
        if (IMachineItem* machine = owned->item->machine()) machine->onEnable(*owned);
    }
    HUDManager* hud = HUDManager::Instance();
    if (hud != nullptr) hud->checkEvolutionPack();

    // Leave any drag of the old zone behind before its pages are swapped out.
    engine::tween::killById(kMapMovingTween);
    // Does by hand what the killed slide's completion callback would have done; MovingMap and
    // AllowDrag follow at the end, once the new pages stand.
    changingMap = false;
    if (engine::SceneObject* blocker = blockTouch.get()) blocker->setActive(false);
    // A zone opens on its first page in the first layer. Both indexes are reset before
    // refreshMapObjects and updateMapLayer, so no index of the old zone is applied to the new
    // list.
    currentPageMapLayer = 0;
    currentIndexPool = 0;
    refreshMapObjects();
    // A drag may have left this layer off to the side, so it is put back in the middle before it
    // is shown.
    if (MapLayer* layer = CurrentLayer()) layer->gameObject().setLocalPosition({0, 0, 0});
    updateMapLayer();
    // The tab strip shows the pages of the zone just entered.
    if (ChooseMapLayer* strip = ChooseMapLayer::InstanceRaw()) {
        if (strip->isLive()) strip->refresh();
        // Comes after the refresh, so that the mark is set on the tabs of the new zone.
        if (KepaEngine::Tools::KepaGroupTab* group = ChoseMapLayer.get()) group->changeTabUI(0);
    }
    // Entering the zone the player is already in skips the bonus and package checks.
    if (changed && hud != nullptr) {
        hud->checkExistMultiplyBonus();
        hud->checkExistPackage();
    }
    database.checkTimeForAll();
    MovingMap(false);
    AllowDrag(false);
    return result;
}

// --- HUD ---

void MainScene::writeIncomePerHour() {
    GameManager* game = GameManager::Instance();
    HUDManager* hud = HUDManager::Instance();
    if (game == nullptr || hud == nullptr) return;
    engine::Label* label = hud->quanityHour.get();
    if (label == nullptr) return;
    const BigAmount perPayment(game->getTotalGoldGrowthCurrentZone());
    // The factor is a float (1.5 for a half boost): scaled to whole thousandths so the
    // product stays exact in big-integer arithmetic and truncates like the float would.
    const float factor = game->getFactorIncome().value;
    // A factor of 1.5 becomes 1500, and a payment of 7 gives 7 x 1500 / 1000 = 10. The added 0.5
    // rounds to the nearest thousandth, so a float stored slightly below its decimal value does
    // not lose one.
    const auto thousandths = static_cast<std::int64_t>(std::floor(factor * 1000.0f + 0.5f));
    // Multiplied before dividing: the other way round, whole-number division would turn a payment
    // below 1000 into 0.
    const BigAmount income = perPayment * BigAmount(thousandths) / BigAmount(1000);
    label->setText(KepaEngine::Tools::objExtend::ToKMBTA(income));
}

void MainScene::OnKpEvent(AddCreatureEvent e) {
    // The page list is rebuilt even before the game is ready; only the HUD updates below wait for
    // that.
    refreshMapObjects();
    if (!GameManager::readyForThisState(kMainState)) return;
    writeIncomePerHour();
    if (e.creature == nullptr) return;
    std::string mapID;
    // The map saved with the creature wins; the map of its catalogue kind is used only when the
    // record names none.
    if (e.creature->mapParent != nullptr) {
        mapID = e.creature->mapParent->id;
    } else if (const CreatureItem* kind = GameDatabase::Instance().getCreature(e.creature->id)) {
        if (kind->parentMap != nullptr) mapID = kind->parentMap->itemID;
    }
    const MapObject* map = GameDatabase::Instance().getMap(mapID);
    GameManager* game = GameManager::Instance();
    HUDManager* hud = HUDManager::Instance();
    if (map == nullptr || game == nullptr || hud == nullptr) return;
    const auto standing = game->Database().getAllCreatureInstanceInAdress(e.zoneid, mapID);
    // The page counts as full at the limit itself: with a limitSlot of 16, sixteen creatures pass
    // true and fifteen pass false.
    hud->showFullSlotIcon(static_cast<int>(standing.size()) >= map->limitSlot);
}

void MainScene::OnKpEvent(UnlockNewEra) {}

void MainScene::OnKpEvent(TreasureBoxOfferEvent) {
    showBoxTreasure();
}

// --- treasure ---

bool MainScene::TreasureShown() const {
    // Reads the treasure's own switch, so it still counts as shown while a parent is switched off.
    // updateMapLayer needs that: it hides the other layer first and then moves the treasure over
    // to the current one.
    const engine::SceneObject* treasure = boxTreasure.get();
    return treasure != nullptr && treasure->activeSelf();
}

void MainScene::hideTreasure() {
    if (engine::SceneObject* treasure = boxTreasure.get()) treasure->setActive(false);
}

void MainScene::showBoxTreasure() {
    if (!isLive()) return;
    // A second offer during the wait restarts it, so at most one check is pending.
    stopRoutine(treasureCheck_);
    treasureCheck_ = startRoutine(treasureRoutine());
}

engine::Routine MainScene::treasureRoutine() {
    while (!GameManager::readyForThisState(kMainState))
        co_await engine::nextFrame();
    co_await engine::waitSeconds(kTreasureDelay);
    // Fetched after the waits, because the zone, the treasure or the game manager may have changed
    // while the routine slept.
    GameManager* game = GameManager::Instance();
    engine::SceneObject* treasure = boxTreasure.get();
    if (game == nullptr || treasure == nullptr) co_return;
    const ZoneInfoSaved* zone = game->Database().getZoneInfo(game->ZoneChoosed());
    if (zone == nullptr || zone->CurentUnlock().empty()) co_return;
    // "Mub7" gives 7 and stops here, "Mub8" goes on. An ID without a readable number gives 0 and
    // stops too.
    if (kindNumber(zone->CurentUnlock()) < kTreasureFromKind) co_return;
    treasure->setActive(true);
    attachTreasure();
}

void MainScene::attachTreasure() {
    engine::SceneObject* treasure = boxTreasure.get();
    MapLayer* current = CurrentLayer();
    if (treasure == nullptr || current == nullptr) return;
    // The holder is moved and not the treasure itself, so the treasure keeps its place inside the
    // holder. When the holder already hangs under the current layer nothing is done.
    engine::SceneObject* holder = treasure->parent();
    if (holder != nullptr && holder->parent() != &current->gameObject()) {
        holder->setParent(&current->gameObject(), false);
    }
}

void MainScene::showBoxMagicCaseContain() {
    // The HUD holds the magic case's contents box; until the case is in the game it has none
    // and the treasure opens nothing.
    if (HUDManager* hud = HUDManager::Instance()) hud->showBoxMagicCaseContain();
}

void MainScene::tryShowBoxRewardAds() {
    if (GameManager* game = GameManager::InstanceRaw()) game->tryShowBoxRewardAds();
}

// --- the screen ---

MainScene* buildMainScene(engine::SceneObject& ui) {
    engine::SceneObject* root = ui.createChild("MainScene");
    auto* scene = root->addComponent<MainScene>();

    // The drag strip holds the pages: drags that start on a page's background (and not on
    // a creature) come up to it.
    engine::SceneObject* pages = root->createChild("Pages");
    pages->addComponent<engine::Panel>()->setDepth(10);
    pages->addComponent<engine::Widget>()->setSize({1080, 1920});
    pages->addComponent<engine::BoxCollider>();
    pages->addComponent<DragPage>();
    // The order of these two lines sets the pool indexes, 0 and 1, that the current and the other
    // layer are found by. The depths are only starting values, since bringInFront swaps them as
    // pages turn.
    scene->mapPool.emplace_back(buildMapLayer(*pages, "Map0", 11));
    scene->mapPool.emplace_back(buildMapLayer(*pages, "Map1", 14));

    // The treasure stands between the HUD's side columns, under the merge bar, so no button
    // covers it.
    engine::SceneObject* holder = root->createChild("TreasureHolder");
    holder->setLocalPosition({200.0f, 560.0f, 0.0f});
    engine::Sprite& treasure =
        kit::addSprite(*holder, "Treasure", "UI/Treasure", {0, 0}, {220, 220}, kTreasureDepth);
    engine::Ref<MainScene> self(scene);
    // The press handler holds a reference and checks it, so a press that comes when the scene is
    // gone does nothing.
    kit::makePressable(treasure.gameObject(), [self] {
        if (MainScene* owner = self.get()) owner->showBoxMagicCaseContain();
    });
    treasure.gameObject().setActive(false);
    scene->boxTreasure = engine::Ref<engine::SceneObject>(&treasure.gameObject());

    engine::SceneObject* block = root->createChild("BlockTouch");
    // Depth 19 lies above the pages at 10 and the layers that start at 11 and 14, but below the
    // tab strip at 25. The strip's buttons are therefore not covered during a slide and rely on
    // refreshTabButtons to lock them.
    block->addComponent<engine::Panel>()->setDepth(19);
    block->addComponent<engine::Widget>()->setSize({1080, 1920});
    block->addComponent<engine::BoxCollider>();
    block->setActive(false);
    scene->blockTouch = engine::Ref<engine::SceneObject>(block);

    ChooseMapLayer* strip = buildChooseMapLayer(*root, 25);
    // Shares the strip's tab group with the scene, which marks the current page and locks the
    // buttons through it.
    scene->ChoseMapLayer = strip->tabs;

    buildChooseZoneLayer(ui);
    return scene;
}

}  // namespace Mub
