/*
 * Runs one map page: it puts the creature records of a map on screen, lets them wander, and plays
 * their coins and bursts. setInfo clears the page and places each record through
 * addCreatureObject, which reuses a hidden creature from a pool or loads a model and finishes
 * later. Creatures added afterwards arrive as events, and DestroyCreature sends the matching
 * removal event. Creatures, coin labels and bursts are pooled, and an inactive object counts as
 * free. objectInMap holds the drawing order that BringForward renumbers. buildMapLayer must fill
 * the fields before init, and the page takes events only between active and hide.
 */
#include "map/MapLayer.hpp"

#include <algorithm>
#include <utility>

#include "audio/SoundManager.hpp"
#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/CreatureInstanceSaved.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "data/player/ZoneInstanceSaved.hpp"
#include "economy/BigAmount.hpp"
#include "economy/objExtend.hpp"
#include "engine/assets/Asset.hpp"
#include "engine/assets/BasicAssets.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/ui/DragObject.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/Widget.hpp"
#include "map/CoinJump.hpp"
#include "map/Creature.hpp"
#include "map/MainScene.hpp"
#include "map/MapTemplates.hpp"
#include "map/SceneSingletons.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "ui/AlphaController.hpp"
#include "ui/ParticleEmitter.hpp"
#include "ui/RenderQueueModifier.hpp"
#include "util/AssetLoading.hpp"

namespace Mub {

namespace {

// Tween id that show and hide both kill before they set the page's state, so no tween under this
// id keeps moving the page afterwards.
constexpr const char* kMapMoving = "MapMoving";

}  // namespace

// --- start ---

void MapLayer::awake() {
    init();
}

// Runs its body once, whether awake or buildMapLayer calls it first. compareRenderQueue should be
// set by then, because the effects pooled here take it as their sorting target at the moment they
// are made.
void MapLayer::init() {
    if (initDone_) return;
    initDone_ = true;
    engine::SceneObject& self = gameObject();
    if (!attachMent) attachMent = self.createChild("attachMent");
    if (coinJump.empty()) coinJump = CoinJump::kTemplate;
    engine::Templates& templates = self.engine().templates();
    // Templates belong to the engine and not to the page, so only the first page built registers
    // this one.
    if (!templates.has(coinJump)) templates.add(coinJump, buildCoinJump);

    // This holder, like the other pool holders, sits at zero with scale one. A local position read
    // under one pool therefore means the same spot under another, which spawnCoinJump relies on
    // when it places a label by a creature's position.
    engine::SceneObject* coins = attachMent->createChild("[Pool]CoinJump");
    coins->setLayer(self.layer());
    coins->setLocalPosition({});
    coins->setLocalScale(engine::Vec3::one());
    engine::Panel* pagePanel = engine::Panel::find(*attachMent);
    // The rising coins draw over every creature of the page.
    coins->addComponent<engine::Panel>()->setDepth(pagePanel != nullptr ? pagePanel->depth() + 1
                                                                        : 1);
    parentCoinJump = coins;
    for (int i = 0; i < kCoinLabels; ++i) {
        engine::SceneObject* label = templates.instantiate(coinJump, coins);
        if (label == nullptr) break;
        label->setActive(false);
        poolCoinJump.emplace_back(label);
        // Labels also join objectInMap, so BringForward can sort them among themselves and with
        // the creatures.
        objectInMap.emplace_back(label);
    }

    // Eggs hatch on every page: their burst is pooled now, so no hatch waits for it.
    if (templates.has(kHatchEffectTemplate)) preloadPrefab(kHatchEffectTemplate, kPreloadHatches);
    // The first era's merge effect is pooled now, so the first merge does not wait for it.
    const auto& trees = GameDatabase::Instance().treeCreature;
    if (!trees.empty()) {
        effectPreload = trees.front().mixingEffect;
        const std::string fallback = trees.front().creatureLeader != nullptr
                                         ? mergeEffectTemplate(trees.front().creatureLeader->itemID)
                                         : std::string();
        // The effect may finish loading after the page is gone, so the callback holds a Ref and
        // checks it instead of capturing this.
        engine::Ref<MapLayer> page(this);
        // Without the asset (a build without its art), the era's own template serves.
        auto pool = [page, fallback](std::shared_ptr<engine::TemplateAsset> effect) {
            MapLayer* layer = page.get();
            if (layer == nullptr) return;
            const std::string name = effect ? effect->templateName() : fallback;
            if (!name.empty() && layer->gameObject().engine().templates().has(name))
                layer->preloadPrefab(name, kPreloadEffects);
        };
        if (effectPreload.hasAddress())
            KepaEngine::Tools::AssetLoading::loadAssetWrapped<engine::TemplateAsset>(effectPreload,
                                                                                     pool);
        else
            pool(nullptr);
    }
}

// --- effect pools ---

PoolObjectContainer& MapLayer::preloadPrefab(const std::string& original, int preloadCount) {
    // One pool exists per template name. When it is already there it is returned as it is and
    // preloadCount is ignored.
    for (PoolObjectContainer& pool : poolContainer) {
        if (pool.original == original) return pool;
    }
    engine::SceneObject* holder = attachMent->createChild("[Pool]" + original);
    holder->setLayer(gameObject().layer());
    holder->setLocalPosition({});
    holder->setLocalScale(engine::Vec3::one());
    PoolObjectContainer pool;
    pool.original = original;
    pool.parent = holder;
    poolContainer.push_back(std::move(pool));
    PoolObjectContainer& made = poolContainer.back();
    for (int i = 0; i < preloadCount; ++i) {
        if (addMorePrefabInPool(made) == nullptr) break;
    }
    return made;
}

// Makes one more hidden object for the pool, or returns null when the holder is gone or the
// template cannot be instantiated. The object keeps the scale its template gave it.
engine::SceneObject* MapLayer::addMorePrefabInPool(PoolObjectContainer& pool) {
    if (!pool.parent) return nullptr;
    engine::SceneObject* object =
        gameObject().engine().templates().instantiate(pool.original, pool.parent.get());
    if (object == nullptr) return nullptr;
    const engine::Vec3 scale = object->localScale();
    // Points the object's render order at the page's reference sprite, whose depth of 100000 is
    // above the creatures, so bursts draw in front of them.
    for (auto* order :
         object->getComponentsInChildren<KepaEngine::Tools::RenderQueueModifier>(true))
        order->setTarget(compareRenderQueue.get());
    object->setLocalPosition({});
    object->setLocalScale(scale);
    object->setActive(false);
    pool.list.emplace_back(object);
    return object;
}

// Hands out an inactive object, makes a pool of five on first use, and grows the pool by one when
// all are busy. The object comes back still inactive: the caller must activate it, or the next
// call hands out the same one again. Null means the template is not registered or could not be
// instantiated.
engine::SceneObject* MapLayer::getObjectFromPool(const std::string& original) {
    if (!gameObject().engine().templates().has(original)) return nullptr;
    PoolObjectContainer* pool = nullptr;
    for (PoolObjectContainer& p : poolContainer) {
        if (p.original == original) pool = &p;
    }
    if (pool == nullptr) pool = &preloadPrefab(original, 5);
    for (const auto& object : pool->list) {
        if (object && !object->activeSelf()) return object.get();
    }
    return addMorePrefabInPool(*pool);
}

// Picks the burst by era: the zone names the leading creature of this map, and that creature's
// tree names the effect. If any link of that chain is absent, nothing plays. The effect may have
// to load first, so pos is captured by value and the page is checked again on arrival.
void MapLayer::spawnMixingEffect(engine::Vec3 pos) {
    GameManager* game = GameManager::InstanceRaw();
    if (game == nullptr || _info == nullptr) return;
    const ZoneInfoSaved* zone = game->Database().getZoneInfo(zoneId());
    const std::string* leader = zone != nullptr ? zone->leaderOf(_info->id) : nullptr;
    if (leader == nullptr) return;
    const CreatureCollectionTree* tree = GameDatabase::Instance().getTreeByLeader(*leader);
    if (tree == nullptr) return;
    engine::Ref<MapLayer> page(this);
    auto place = [page, pos](const std::string& templateName) {
        if (MapLayer* layer = page.get()) layer->playBurst(templateName, pos);
    };
    if (tree->mixingEffect.hasAddress()) {
        // The fallback name is built now and stored in the callback, because leader points into
        // the zone's data and should not be needed once the load completes.
        KepaEngine::Tools::AssetLoading::loadAssetWrapped<engine::TemplateAsset>(
            tree->mixingEffect,
            [place, fallback = mergeEffectTemplate(*leader)](
                std::shared_ptr<engine::TemplateAsset> effect) {
                place(effect ? effect->templateName() : fallback);
            },
            false);
    } else {
        place(mergeEffectTemplate(*leader));
    }
}

void MapLayer::spawnHatchEffect(engine::Vec3 pos) {
    playBurst(kHatchEffectTemplate, pos);
}

// Expects pos in the page's local space, since the pool holders add no offset. The burst returns
// to the pool only when something makes it inactive again; until then another call takes or
// creates a different object.
void MapLayer::playBurst(const std::string& templateName, engine::Vec3 pos) {
    engine::SceneObject* effect = getObjectFromPool(templateName);
    if (effect == nullptr) return;
    effect->setActive(true);
    effect->setLocalPosition(pos);
    // A pooled burst plays again each time it is handed out.
    for (auto* emitter : effect->getComponentsInChildren<KepaEngine::Tools::ParticleEmitter>(true))
        emitter->play();
}

// --- coins ---

void MapLayer::addMoney(Creature& creature, int factor) {
    creature.effect();
    const CreatureItem* kind = creature.item();
    const std::string gold = kind != nullptr
                                 ? kind->getGoldAFK(GameManager::InstanceRaw() != nullptr
                                                        ? GameManager::InstanceRaw()->ZoneChoosed()
                                                        : std::string())
                                 : std::string("0");
    BigAmount amount = BigAmount::parse(gold).value_or(BigAmount(0));
    amount *= BigAmount(factor);
    // Lucky taps: x3 one time in ten, x2 in a fifth of the rest.
    engine::Random& random = gameObject().engine().random();
    int multiplier = 1;
    // The draws run from 0 to 9, so only 9 gives x3 (10%). The second draw is made only when the
    // first misses, and 8 or 9 gives x2 there: 0.9 * 0.2 = 18%. The remaining 72% stay at x1.
    if (random.range(0, 10) > 8)
        multiplier = 3;
    else if (random.range(0, 10) > 7)
        multiplier = 2;
    amount *= BigAmount(multiplier);
    if (GameManager* game = GameManager::InstanceRaw()) {
        if (BaseItemGameInstanced* coin = game->Database().getItem("Coin"))
            coin->addQuantity(amount, true);
    }
    spawnCoinJump(creature, KepaEngine::Tools::objExtend::ToKMBTA(amount));
}

// Returns an inactive label, or makes a new one when all are rising, so a burst of quick taps
// never waits for a free label. A new label joins both lists, just like those made in init.
engine::SceneObject* MapLayer::getObjectCoinJump() {
    for (const auto& label : poolCoinJump) {
        if (label && !label->activeSelf()) return label.get();
    }
    if (!parentCoinJump) return nullptr;
    engine::SceneObject* label =
        gameObject().engine().templates().instantiate(coinJump, parentCoinJump.get());
    if (label == nullptr) return nullptr;
    poolCoinJump.emplace_back(label);
    objectInMap.emplace_back(label);
    return label;
}

void MapLayer::spawnCoinJump(Creature& creature, const std::string& quantity) {
    engine::SceneObject* label = getObjectCoinJump();
    if (label == nullptr) return;
    label->setActive(true);
    label->setLayer(gameObject().layer());
    int height = 0;
    if (creature.skin) height = static_cast<int>(creature.skin->height());
    // Starts a quarter of the picture's height above the creature's origin. The division is on
    // whole numbers: a height of 250 gives 62. Without a skin the height is 0 and the label starts
    // at the origin.
    const engine::Vec3 at = creature.gameObject().localPosition() +
                            engine::Vec3{0.0f, static_cast<float>(height / 4), 0.0f};
    if (auto* jump = label->getComponent<CoinJump>()) jump->rise(quantity, at);
    bringForwardSoon(*label);
}

// Waits a moment before sorting, since a label that has just been activated may not have found its
// panel. On a page that is not active in the hierarchy delayAction drops the request and the order
// stays as it was.
void MapLayer::bringForwardSoon(engine::SceneObject& object) {
    engine::Ref<engine::SceneObject> target(&object);
    delayAction(0.01, [this, target] {
        if (target) startRoutine(bringForwardWhenPanel(target));
    });
}

// Checks every 0.01 seconds until the object's first widget has a panel, then sorts it. It ends at
// once when the object is destroyed, and an object without a widget is sorted without waiting. The
// Ref is taken by value because the coroutine outlives the call that started it.
engine::Routine MapLayer::bringForwardWhenPanel(engine::Ref<engine::SceneObject> object) {
    // A widget that has not found its panel yet would be sorted among the wrong widgets.
    for (;;) {
        engine::SceneObject* target = object.get();
        if (target == nullptr) co_return;
        auto* widget = target->getComponentInChildren<engine::Widget>(true);
        if (widget == nullptr || widget->panel() != nullptr) {
            BringForward(*target);
            co_return;
        }
        co_await engine::waitSeconds(0.01);
    }
}

// --- creatures ---

std::string MapLayer::zoneId() const {
    if (_info != nullptr && _info->zoneParent != nullptr) return _info->zoneParent->id;
    GameManager* game = GameManager::InstanceRaw();
    return game != nullptr ? game->ZoneChoosed() : std::string();
}

// Shifts the zone's own rectangle by its position, giving an area in the page's local space.
// Without a mainZone the result is an empty rectangle, so callers test mainZone first.
engine::Rect MapLayer::walkingArea() const {
    if (!mainZone) return {};
    const engine::Rect rect = mainZone->localRect();
    const engine::Vec3 origin = mainZone->gameObject().localPosition();
    return {origin.x + rect.x, origin.y + rect.y, rect.width, rect.height};
}

engine::Vec3 MapLayer::randomPosition() const {
    if (!mainZone) return {};
    const engine::Rect area = walkingArea();
    engine::Random& random = gameObject().engine().random();
    auto draw = [&] {
        const float x = random.range(area.x, area.x + area.width);
        const float y = random.range(area.y, area.y + area.height);
        return engine::Vec3{x, y, 0.0f};
    };
    engine::Vec3 at = draw();
    // Nothing lands on the treasure while it shows, so it is never hidden behind an egg.
    for (int tries = 0; tries < kTreasureRedraws && coversTreasure(at); ++tries)
        at = draw();
    return at;
}

// Clamps x and y to the walking area and leaves z alone. In the area set up by buildMapLayer, an x
// of 400 becomes 265, while a point already inside does not change.
engine::Vec3 MapLayer::keptInReach(engine::Vec3 at) const {
    if (!mainZone) return at;
    const engine::Rect area = walkingArea();
    return {std::clamp(at.x, area.x, area.x + area.width),
            std::clamp(at.y, area.y, area.y + area.height), at.z};
}

// Tests a page-local point against the treasure's world rectangle, widened by kTreasureClearance
// on all four sides. TreasureShown is asked first because the treasure is used right after without
// a null check of its own.
bool MapLayer::coversTreasure(engine::Vec3 at) const {
    const MainScene* scene = existingInstance<MainScene>();
    if (scene == nullptr || !scene->TreasureShown()) return false;
    const engine::SceneObject* treasure = scene->boxTreasure.get();
    const auto* picture = treasure->getComponent<engine::Widget>();
    // Only the page that carries the treasure keeps its spot free.
    const engine::SceneObject* holder = treasure->parent();
    // The treasure hangs two levels below its page, so it is the holder's parent that is compared
    // with this page.
    if (picture == nullptr || holder == nullptr || holder->parent() != &gameObject()) return false;
    const engine::Rect box = picture->worldRect();
    const engine::Vec3 page = gameObject().worldPosition();
    const float x = page.x + at.x;
    const float y = page.y + at.y;
    return x > box.x - kTreasureClearance && x < box.x + box.width + kTreasureClearance &&
           y > box.y - kTreasureClearance && y < box.y + box.height + kTreasureClearance;
}

engine::Vec3 MapLayer::spawnPosition() const {
    GameManager* game = GameManager::InstanceRaw();
    const int step = game != nullptr ? game->GuideIndex() : 0;
    // The guide's hand points at these two places.
    if (step == 1) return {-200.0f, -200.0f, 0.0f};
    // Both fixed places lie inside the walking area, so a creature born there needs no clamping.
    // They skip the treasure test.
    if (step == 3) return {200.0f, 200.0f, 0.0f};
    return randomPosition();
}

// Finds the creature pool for an id, or makes one with its own holder. A pool whose holder is gone
// is passed over and a new one is added. Use the returned reference at once, because adding
// another pool can move the stored ones.
PoolContainer& MapLayer::poolFor(const std::string& id) {
    for (PoolContainer& pool : creatureCache) {
        if (pool.id == id && pool.parent) return pool;
    }
    engine::SceneObject* holder = attachMent->createChild("[Pool]" + id);
    holder->setLayer(gameObject().layer());
    holder->addComponent<engine::Widget>()->setDepth(0);
    holder->setLocalPosition({});
    holder->setLocalScale(engine::Vec3::one());
    PoolContainer pool;
    pool.id = id;
    pool.parent = holder;
    creatureCache.push_back(std::move(pool));
    return creatureCache.back();
}

// Compares addresses only and never reads through the argument, so it can be asked about a record
// that has already been deleted. The late model check in addCreatureObject depends on this.
bool MapLayer::standsHere(const CreatureInstanceSaved* record) const {
    if (_info == nullptr || record == nullptr) return false;
    for (const auto& c : _info->creatures) {
        if (c.get() == record) return true;
    }
    return false;
}

// Also compares by address alone, and skips creatures whose objects have been destroyed.
bool MapLayer::isShown(const CreatureInstanceSaved* record) const {
    return std::any_of(
        creatureAlive.begin(), creatureAlive.end(),
        [record](const engine::Ref<Creature>& c) { return c && c->info() == record; });
}

// Puts a free creature on the page and lists it as alive. The press handler is set again on each
// placement, since pooled creatures are reused for other records. Only kinds of category CREATURE
// join creatureAnimAble, so an egg stays where it fell. onCreate runs last, when the creature is
// already listed and set up.
Creature* MapLayer::placeObject(Creature& creature, CreatureInstanceSaved* pInfo, bool anim,
                                const std::function<void(Creature*)>& onCreate) {
    creature.gameObject().setLocalPosition(spawnPosition());
    creature.gameObject().setActive(true);
    creature.map = this;
    creature.setInfo(pInfo);
    // With a panel known the creature is sorted at once. Otherwise a routine waits for the panel,
    // which works only while the page is active in the hierarchy.
    if (creature.skin && creature.skin->panel() != nullptr)
        BringForward(creature.gameObject());
    else if (gameObject().activeInHierarchy())
        startRoutine(
            bringForwardWhenPanel(engine::Ref<engine::SceneObject>(&creature.gameObject())));
    creature._onPress = [this](CreatureInstanceSaved* record, const CreatureItem* kind,
                               Creature* object,
                               bool press) { onPressCreature(record, kind, object, press); };
    if (anim) creature.born();
    creatureAlive.emplace_back(&creature);
    if (creature.item() != nullptr && creature.item()->categoryItem == CategoryItem::CREATURE)
        creatureAnimAble.emplace_back(&creature);
    if (onCreate) onCreate(&creature);
    return &creature;
}

// Returns false only when the record is null, there is no game manager, or the kind has no
// progress record; setInfo drops a record on that answer. True does not promise a visible
// creature: the model may still be loading, or the kind may have no entry or template. onCreate
// therefore runs at once, later, or not at all.
bool MapLayer::addCreatureObject(CreatureInstanceSaved* pInfo, bool anim,
                                 std::function<void(Creature*)> onCreate) {
    GameManager* game = GameManager::InstanceRaw();
    if (pInfo == nullptr || game == nullptr) return false;
    CreatureInfoSaved* progress = game->Database().getCreatureInfo(pInfo->id);
    if (progress == nullptr) return false;
    // Placing a kind on a page is also what unlocks it in the player's progress.
    if (!progress->IsUnLock()) progress->IsUnLock(true);

    PoolContainer& pool = poolFor(pInfo->id);
    const CreatureItem* kind = GameDatabase::Instance().getCreature(pInfo->id);
    for (const auto& pooled : pool.list) {
        if (pooled && !pooled->gameObject().activeSelf()) {
            placeObject(*pooled, pInfo, anim, onCreate);
            return true;
        }
    }

    // Ids that are not creatures are looked up among the inventory items, whose entries carry
    // models in the same way.
    const BaseItemGame* entry = kind != nullptr
                                    ? static_cast<const BaseItemGame*>(kind)
                                    : GameDatabase::Instance().getItemInventory(pInfo->id);
    if (entry == nullptr) return true;
    engine::Ref<MapLayer> page(this);
    MapInstanceSaved* shown = _info;
    const std::string poolId = pInfo->id;
    auto build = [page, pInfo, anim, onCreate, shown, poolId](const std::string& templateName) {
        MapLayer* layer = page.get();
        if (layer == nullptr) return;
        // Looks the pool up again by id instead of keeping the reference from above, because other
        // pools may have been added while the model was loading.
        PoolContainer& into = layer->poolFor(poolId);
        engine::SceneObject* object =
            layer->gameObject().engine().templates().instantiate(templateName, into.parent.get());
        if (object == nullptr) return;
        auto* creature = object->getComponent<Creature>();
        if (creature == nullptr) {
            engine::log().error("model {} has no creature component", templateName);
            object->destroy();
            return;
        }
        // The new object joins the drawing order and the pool before the checks below, so a model
        // that arrives too late is still kept for the next creature of this kind.
        layer->objectInMap.emplace_back(object);
        into.list.emplace_back(creature);
        if (auto* drag = object->getComponent<engine::DragObject>())
            drag->restrictWithinPanel = true;
        // The model may come in after the page moved on to another map, after the record was
        // taken away, or after the map was shown again and an earlier load already put the
        // record on the page: then it only joins the pool.
        if (layer->_info != shown || !layer->standsHere(pInfo) || layer->isShown(pInfo)) {
            object->setActive(false);
            return;
        }
        layer->placeObject(*creature, pInfo, anim, onCreate);
    };
    engine::Templates& templates = gameObject().engine().templates();
    const auto* model = [&]() -> const KepaEngine::Tools::ModelBehavior* {
        for (const auto& m : entry->model) {
            if (m.State == "Default") return &m;
        }
        return nullptr;
    }();
    if (model != nullptr && model->Icon.hasAddress()) {
        KepaEngine::Tools::AssetLoading::loadAssetWrapped<engine::TemplateAsset>(
            model->Icon, [build](std::shared_ptr<engine::TemplateAsset> asset) {
                // When the model fails to load, the common creature template stands in, so the
                // record still gets a body.
                build(asset ? asset->templateName() : std::string(kCreatureTemplate));
            });
    } else if (templates.has(kCreatureTemplate)) {
        // Kinds without a model of their own wear the common creature template.
        build(kCreatureTemplate);
    }
    return true;
}

// Removes a creature by instanceID, both from the screen and from the map, and then announces it.
// Objects are hidden and stay in their pool. Other records on the map with the same instanceID go
// too. When nothing was shown and nothing was removed, no event is sent.
void MapLayer::DestroyCreature(CreatureInstanceSaved* creature) {
    if (creature == nullptr) return;
    const std::string instanceID = creature->instanceID;
    int matched = 0;
    for (auto it = creatureAlive.begin(); it != creatureAlive.end();) {
        Creature* c = it->get();
        if (c == nullptr) {
            it = creatureAlive.erase(it);
            continue;
        }
        if (c->info() != nullptr && c->info()->instanceID == instanceID) {
            // Let go of the record here, before the map gives it up below, so that no hidden
            // creature keeps a pointer to a deleted record.
            ++matched;
            c->gameObject().setActive(false);
            c->setInfo(nullptr);
            std::erase_if(creatureAnimAble, [c](const engine::Ref<Creature>& r) { return r == c; });
            it = creatureAlive.erase(it);
        } else {
            ++it;
        }
    }
    // The removed records live until the bus has been told about them.
    std::vector<std::unique_ptr<CreatureInstanceSaved>> removed;
    if (_info != nullptr) {
        std::vector<CreatureInstanceSaved*> same;
        // Matches are collected first and removed in a second loop, because removing while walking
        // the list would upset the iteration.
        for (const auto& c : _info->creatures) {
            if (c && c->instanceID == instanceID) same.push_back(c.get());
        }
        for (CreatureInstanceSaved* c : same) {
            if (c == creature) continue;
            removed.push_back(_info->removeCreature(c));
        }
        if (auto own = _info->removeCreature(creature)) removed.push_back(std::move(own));
    }
    // More than one visible creature with the same instanceID is logged as an error, and the
    // listeners are not told, although the objects and records are already gone from the page.
    if (matched > 1) {
        engine::log().error("something wrong {}", instanceID);
        return;
    }
    if (matched == 0 && removed.empty()) return;
    AddCreatureEvent event;
    event.creature = creature;
    event.zoneid = GameManager::InstanceRaw() != nullptr ? GameManager::InstanceRaw()->ZoneChoosed()
                                                         : zoneId();
    event.manualByHand = true;
    // A change of -1 marks a removal. This page hears the event too, but its OnKpEvent places
    // creatures only for a change of 1.
    event.change = -1;
    KepaEngine::Tools::KpEventManager::TriggerEvent(event);
}

// Switches the page to another map: the old creatures go back to their pools and those of pInfo
// are placed without the birth animation. With a null map or no game manager it stops after the
// base call, and the creatures on screen stay.
void MapLayer::setInfo(MapInstanceSaved* const& pInfo) {
    BaseItem::setInfo(pInfo);
    GameManager* game = GameManager::InstanceRaw();
    if (pInfo == nullptr || game == nullptr) return;
    const std::string zone = game->ZoneChoosed();

    // A new player's first page: the first egg falls two seconds after the page shows.
    if (pInfo->id == "Map1_1") {
        const std::string key = "First" + zone;
        // The setting defaults to true and is saved as false at once, so this happens one time per
        // zone. For a zone id of Zone1 the key is FirstZone1 and the timer is looked for by
        // EggZone1.
        if (GameManager::loadSetting<bool>(key, true)) {
            GameManager::saveSetting(key, false);
            const std::string eggItem = "Egg" + zone;
            game->Database().checkTimeItem(eggItem);
            for (const auto& timer : game->Database().timeRestore) {
                if (timer && timer->id.find(eggItem) != std::string::npos) {
                    // Takes all but two seconds of the wait off the timer: with a destinyIfHave of
                    // 30, firstTimeAdd moves back by 28. Only the first timer whose id contains
                    // the egg's name is changed.
                    timer->firstTimeAdd -= timer->destinyIfHave - 2.0;
                    break;
                }
            }
        }
    }
    if (MainScene* scene = existingInstance<MainScene>()) scene->currentMap = pInfo->id;

    const auto address = game->Database().getAllInfoCreatureInAddress(zone, pInfo->id);
    const MapObject* mapEntry = GameDatabase::Instance().getMap(pInfo->id);
    if (mapEntry != nullptr && !address.empty() && address.front() != nullptr) {
        engine::Ref<MapLayer> page(this);
        mapEntry->getSpriteForState(
            [page, pInfo](std::shared_ptr<engine::Asset> picture) {
                MapLayer* layer = page.get();
                // The picture may arrive after the page has moved on to another map, and then it
                // must not replace that map's backdrop.
                if (layer == nullptr || !picture || layer->_info != pInfo || !layer->bg) return;
                layer->bg->setSpriteName(picture->address());
            },
            "BG" + address.front()->id);
    }

    // Must come before the loop below: it frees the old creatures for reuse and empties
    // creatureAlive, which would otherwise still list creatures of the previous map.
    putAwayCreatures();

    bool dropped = false;
    // Runs from the last record to the first because the body may remove the current one; the
    // indexes still to come are not shifted by that.
    for (std::size_t i = pInfo->creatures.size(); i-- > 0;) {
        CreatureInstanceSaved* record = pInfo->creatures[i].get();
        if (!addCreatureObject(record, false, nullptr)) {
            // Logged before the removal, since the record's id may not be readable afterwards.
            engine::log().warn("{} on {} has no progress record: dropped", record->id, pInfo->id);
            pInfo->removeCreature(record);
            dropped = true;
        }
    }
    if (dropped) GameManager::markDirty(GameManager::kWorldFile);
    creatureInMap = GameDatabase::Instance().getAllCreatureInMap(pInfo->id);
}

// Moves the object to the end of objectInMap, which is the front of the page, and gives all
// widgets new depths. Destroyed entries are erased before the loop, which uses each entry without
// checking it. An object that is not in the list changes nothing in the order, but the depths are
// still rewritten.
void MapLayer::BringForward(engine::SceneObject& object) {
    auto it =
        std::find_if(objectInMap.begin(), objectInMap.end(),
                     [&object](const engine::Ref<engine::SceneObject>& r) { return r == &object; });
    if (it != objectInMap.end()) {
        engine::Ref<engine::SceneObject> moved = *it;
        objectInMap.erase(it);
        objectInMap.push_back(moved);
    }
    std::erase_if(objectInMap, [](const engine::Ref<engine::SceneObject>& r) { return !r; });
    for (std::size_t i = 0; i < objectInMap.size(); ++i) {
        int j = 0;
        for (engine::Widget* w : objectInMap[i]->getComponentsInChildren<engine::Widget>(true)) {
            // Each object gets a band of five depths: the third one (i = 2) with three widgets
            // uses 10, 11 and 12. The bands stay apart as long as an object has no more than five
            // widgets. Depths start at 0, above the backdrop at -100.
            w->setDepth(static_cast<int>(5 * i) + j);
            ++j;
        }
    }
}

int MapLayer::IndexOf(const std::string& id) const {
    const auto& all = GameDatabase::Instance().CreatureCollection;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] != nullptr && all[i]->itemID == id) return static_cast<int>(i);
    }
    // An unknown id gives 0, the same answer as the first entry of the collection.
    return 0;
}

// --- wandering and delays ---

engine::Routine MapLayer::delayChooseCreatureAnim(bool first) {
    for (;;) {
        GameManager* game = GameManager::InstanceRaw();
        if (game == nullptr || game->GuideIndex() <= 4) co_return;
        engine::Random& random = gameObject().engine().random();
        co_await engine::waitSeconds(first ? 1 : random.range(3, 5));
        first = false;
        std::vector<engine::Ref<Creature>> candidates;
        for (const auto& c : creatureAnimAble) {
            if (c && c->gameObject().activeInHierarchy()) candidates.push_back(c);
        }
        const int n = static_cast<int>(candidates.size());
        // With three or more candidates this gives one or two walkers, and with two it gives one.
        // A chosen creature is taken off the list, so it cannot be picked twice in a round.
        const int count = random.range(std::min(1, n), std::min(3, n));
        for (int k = 0; k < count && !candidates.empty(); ++k) {
            const int pick = random.range(0, static_cast<int>(candidates.size()));
            engine::Ref<Creature> chosen = candidates[static_cast<std::size_t>(pick)];
            candidates.erase(candidates.begin() + pick);
            startRoutine(delayedMove(chosen, random.range(0, 2)));
        }
    }
}

// The creature may be destroyed or put back in its pool during the wait, so it is looked up and
// checked again before it moves.
engine::Routine MapLayer::delayedMove(engine::Ref<Creature> creature, double seconds) {
    co_await engine::waitSeconds(seconds);
    if (Creature* c = creature.get(); c != nullptr && c->gameObject().activeInHierarchy())
        c->move(randomPosition());
}

// Runs the action later on this page's routines. On a page that is not active the action is
// dropped and an empty handle comes back. Stopping the page's routines, as active and hide do,
// also cancels a waiting action.
engine::RoutineHandle MapLayer::delayAction(double seconds, std::function<void()> action) {
    if (!gameObject().activeInHierarchy()) return {};
    return startRoutine(delayRoutine(seconds, std::move(action)));
}

engine::Routine MapLayer::delayRoutine(double seconds, std::function<void()> action) {
    co_await engine::waitSeconds(seconds);
    if (action) action();
}

// --- page states ---

void MapLayer::subscribe() {
    if (listening_) return;
    KepaEngine::Tools::KpEventManager::AddListener<AddCreatureEvent>(this);
    listening_ = true;
}

void MapLayer::unsubscribe() {
    if (!listening_) return;
    KepaEngine::Tools::KpEventManager::RemoveListener<AddCreatureEvent>(this);
    listening_ = false;
}

void MapLayer::active() {
    gameObject().setActive(true);
    subscribe();
    // Ends the earlier wandering loop before starting a new one, so calling active twice does not
    // make the creatures walk twice as often. Other waiting routines of the page end with it.
    stopAllRoutines();
    startRoutine(delayChooseCreatureAnim(true));
}

// Brings the page to the middle at full opacity. It places no creatures itself: after hide has put
// them away, setInfo has to fill the page again.
void MapLayer::show() {
    active();
    engine::tween::killById(kMapMoving);
    if (alpha) alpha->Alpha(1.0f);
    gameObject().setLocalPosition({});
    // A page shown is a screen change on the way to the next interstitial.
    if (GameManager* game = GameManager::InstanceRaw()) game->UpdateAdsTrigger();
}

void MapLayer::hide() {
    engine::tween::killById(kMapMoving);
    if (alpha) alpha->Alpha(0.0f);
    gameObject().setActive(false);
    putAwayCreatures();
    unsubscribe();
    stopAllRoutines();
}

// Returns the creatures to their pools by hiding them, without destroying any. Their records are
// detached so that no hidden creature points at a record the map may delete later.
void MapLayer::putAwayCreatures() {
    for (const auto& c : creatureAlive) {
        if (c) {
            c->gameObject().setActive(false);
            c->setInfo(nullptr);
        }
    }
    creatureAlive.clear();
    creatureAnimAble.clear();
    reserved.clear();
}

int MapLayer::Effecting() const {
    return effecting;
}

// Each write, whatever the value, also calls MovingMub(false) on the main scene when there is one.
void MapLayer::Effecting(int value) {
    effecting = value;
    if (MainScene* scene = existingInstance<MainScene>()) scene->MovingMub(false);
}

void MapLayer::OnKpEvent(AddCreatureEvent e) {
    if (GameManager* game = GameManager::InstanceRaw()) {
        // Comes before the filters below, so the guide is checked for removals and for creatures
        // on other maps as well.
        if (game->gameObject().activeInHierarchy()) game->startRoutine(game->checkGuide());
    }
    if (e.change != 1 || e.creature == nullptr || _info == nullptr) return;
    // Several pages may be listening, so only the one showing the record's own map places it, this
    // time with the birth animation.
    if (e.zoneid != zoneId() || e.creature->mapParent != _info) return;
    addCreatureObject(e.creature, true, e.onCreated);
}

// --- building ---

MapLayer* buildMapLayer(engine::SceneObject& parent, const std::string& name, int panelDepth) {
    engine::SceneObject* page = parent.createChild(name);
    auto* panel = page->addComponent<engine::Panel>();
    panel->setDepth(panelDepth);

    engine::SceneObject* backdrop = page->createChild("bg");
    auto* bg = backdrop->addComponent<engine::Sprite>();
    bg->setSize({1080.0f, 1920.0f});
    bg->setDepth(-100);

    // Creatures walk between the HUD at the top and the round buttons above the map tabs at
    // the bottom: a creature's whole picture (256 units) standing anywhere in here stays clear
    // of both (the merge bar's crystal reaches down to 679, the buttons up to -570), so a
    // finger always finds it. The bottom keeps a little more room: a creature's feet and
    // shadow sit low in its picture. Sideways even the widest body (248 units, the
    // crowned kinds) stays clear of the HUD's button columns down both sides, which begin 390
    // from the middle.
    engine::SceneObject* walk = page->createChild("mainZone");
    walk->setLocalPosition({0.0f, 70.0f, 0.0f});
    auto* zone = walk->addComponent<engine::Widget>();
    // Around the centre at y 70 this spans x from -265 to 265 and y from -400 to 540. Half a
    // picture (128) more reaches 668 at the top and -528 at the bottom, within 679 and -570.
    // Sideways, 265 + 124 = 389 stays just short of 390. Changing the size or the position means
    // redoing these sums.
    zone->setSize({530.0f, 940.0f});

    engine::SceneObject* attach = page->createChild("attachMent");
    engine::SceneObject* reference = page->createChild("compareRenderQueue");
    auto* compare = reference->addComponent<engine::Sprite>();
    compare->setSize({1.0f, 1.0f});
    compare->setAlpha(0.0f);
    // Effects sort just in front of this, which sits over every creature of the page.
    compare->setDepth(100000);

    auto* alpha = page->addComponent<KepaEngine::Tools::AlphaController>();
    alpha->_panel = panel;

    // The layer is added last, so its start finds every widget of the page.
    page->setActive(false);
    auto* layer = page->addComponent<MapLayer>();
    layer->bg = bg;
    layer->alpha = alpha;
    layer->mainZone = zone;
    layer->attachMent = attach;
    layer->compareRenderQueue = compare;
    layer->init();
    return layer;
}

}  // namespace Mub
