// The player's hand on a map page: a release on an egg hatches it; a release on a creature
// pays a tap reward and runs the merge pass, which slides every two twins closer than 400
// units together into one creature of the next kind, here or on the next page, and opens the
// next era when a page's top kind evolves.

#include <algorithm>
#include <memory>
#include <utility>

#include "audio/SoundManager.hpp"
#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/CreatureInstanceSaved.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "data/player/ZoneInstanceSaved.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "map/Creature.hpp"
#include "map/MainScene.hpp"
#include "map/MapLayer.hpp"
#include "map/SceneSingletons.hpp"
#include "progression/BoxNewEra.hpp"
#include "progression/BoxSelectEra.hpp"
#include "progression/BoxUnlockNewCreature.hpp"
#include "progression/HUDManager.hpp"
#include "ui/UIElement.hpp"

namespace Mub {

using KepaEngine::Audio::SoundManager;

// One pair of twins of a merge pass, from its pairing to its completion (and, at a page's
// top kind, until the player has opened the next era). Records are named by instance ID and
// looked up again when used, so a record taken away meanwhile is never read.
struct MapLayer::MergePair {
    engine::Ref<Creature> object1;
    engine::Ref<Creature> object2;
    std::string instance1;
    std::string instance2;
    const CreatureItem* kind = nullptr;
    engine::Vec3 posDes;
    MapInstanceSaved* map = nullptr;
    std::string zone;
    std::string nextMapId;
    // Set once the pair was carried out (or given up), so a hook that fires twice does
    // nothing the second time.
    bool done = false;
};

namespace {

void playSound(const char* group) {
    if (SoundManager* sound = SoundManager::InstanceRaw()) sound->PlaySound(group);
}

// Returns the id of the map after `mapId` in page order ("" when it is the last or unknown).
std::string nextMapOf(const std::string& mapId) {
    const auto& maps = GameDatabase::Instance().MapCollection;
    for (std::size_t i = 0; i + 1 < maps.size(); ++i) {
        if (maps[i] != nullptr && maps[i]->itemID == mapId && maps[i + 1] != nullptr)
            return maps[i + 1]->itemID;
    }
    return {};
}

MapInstanceSaved* mapRecord(GameDatabaseInstanced& database, const std::string& zone,
                            const std::string& mapId) {
    if (mapId.empty()) return nullptr;
    ZoneInstanceSaved* world = database.worldData.getZone(zone);
    return world != nullptr ? world->getMap(mapId) : nullptr;
}

// Returns the id of the last kind of the page's address ("" when the page has none).
std::string topKindOf(GameDatabaseInstanced& database, const std::string& zone,
                      const std::string& mapId) {
    const auto address = database.getAllInfoCreatureInAddress(zone, mapId);
    if (address.empty() || address.back() == nullptr) return {};
    return address.back()->id;
}

std::unique_ptr<CreatureInstanceSaved> newRecord(GameManager& game, const std::string& kind,
                                                 MapInstanceSaved* map) {
    const int id = game.GenerateID();
    auto record = std::make_unique<CreatureInstanceSaved>(std::to_string(id), kind);
    record->mapParent = map;
    game.GenerateID(id + 1);
    return record;
}

void raiseAdded(CreatureInstanceSaved* record, const std::string& zone,
                std::function<void(Creature*)> onCreated) {
    AddCreatureEvent event;
    event.creature = record;
    event.zoneid = zone;
    event.manualByHand = true;
    event.change = 1;
    event.onCreated = std::move(onCreated);
    KepaEngine::Tools::KpEventManager::TriggerEvent(event);
}

}  // namespace

// --- press handler ---

void MapLayer::onPressCreature(CreatureInstanceSaved* infoCreature, const CreatureItem* item,
                               Creature* creature, bool press) {
    if (MainScene* scene = existingInstance<MainScene>(); scene != nullptr && scene->ChangingMap())
        return;
    GameManager* game = GameManager::InstanceRaw();
    if (game == nullptr || creature == nullptr) return;
    // Let go under the HUD or over the map tabs, it comes back where a finger reaches it.
    if (!press) {
        engine::SceneObject& object = creature->gameObject();
        object.setLocalPosition(keptInReach(object.localPosition()));
    }
    if (game->GuideIndex() == 4) {
        if (HUDManager* hud = existingInstance<HUDManager>()) hud->hideHand();
        game->GuideIndex(5);
        active();
    }
    if (item != nullptr && item->categoryItem == CategoryItem::PACKAGE_CREATURE) {
        if (!press && _info != nullptr) hatch(infoCreature, *creature);
        return;
    }
    if (press || Effecting() > 0) return;
    OnPressUp(creature);
    addMoney(*creature, static_cast<int>(game->getFactorIncome().value));
    playSound("CoinClickPure");
}

void MapLayer::hatch(CreatureInstanceSaved* egg, Creature& creature) {
    // A second release of the same egg (two fingers, or two events in one frame) finds the
    // egg already gone and hatches nothing more.
    if (egg == nullptr || creature.info() != egg || !standsHere(egg) ||
        !creature.gameObject().activeInHierarchy())
        return;
    auto* package = dynamic_cast<PackageCreatureInstanceSaved*>(egg);
    GameManager* game = GameManager::InstanceRaw();
    if (package == nullptr || game == nullptr) return;
    playSound("EggBreak");
    const std::string zone = game->ZoneChoosed();
    GameDatabaseInstanced& database = game->Database();

    std::unique_ptr<CreatureInstanceSaved> made = newRecord(*game, package->creature, _info);
    CreatureInstanceSaved* hatched = made.get();
    const std::string hatchedKind = package->creature;
    if (database.worldData.addCreature(std::move(made), zone) == nullptr) hatched = nullptr;

    const engine::Vec3 at = creature.gameObject().localPosition();
    if (hatched != nullptr) {
        addCreatureObject(hatched, true,
                          [at](Creature* c) { c->gameObject().setLocalPosition(at); });
        spawnHatchEffect(at);
        playSound("Hatch");
    }
    DestroyCreature(egg);
    database.calculateCurrentUnlock(zone);
    if (HUDManager* hud = existingInstance<HUDManager>()) hud->checkEvolutionPack();
    GameManager::markDirty(GameManager::kWorldFile);

    MainScene* scene = existingInstance<MainScene>();
    if (scene == nullptr) return;
    const auto& all = GameDatabase::Instance().CreatureCollection;
    scene->eggIndexLevel = -1;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] != nullptr && all[i]->itemID == hatchedKind) {
            scene->eggIndexLevel = static_cast<int>(i);
            break;
        }
    }
}

// --- the merge pass ---

bool MapLayer::isReserved(const Creature* creature) const {
    return std::any_of(reserved.begin(), reserved.end(),
                       [creature](const engine::Ref<Creature>& r) { return r == creature; });
}

CreatureInstanceSaved* MapLayer::findRecord(MapInstanceSaved* map,
                                            const std::string& instanceID) const {
    if (map == nullptr) return nullptr;
    for (const auto& c : map->creatures) {
        if (c && c->instanceID == instanceID) return c.get();
    }
    return nullptr;
}

void MapLayer::OnPressUp(Creature* mainObject) {
    GameManager* game = GameManager::InstanceRaw();
    if (game == nullptr || _info == nullptr) return;
    GameDatabaseInstanced& database = game->Database();
    const std::string zone = game->ZoneChoosed();
    const std::vector<engine::Ref<Creature>> snapshot = creatureAnimAble;
    std::vector<const Creature*> taken;
    auto isTaken = [&taken](const Creature* c) {
        return std::find(taken.begin(), taken.end(), c) != taken.end();
    };
    const ZoneInfoSaved* zoneInfo = database.getZoneInfo(zone);
    const std::string nextMapId = nextMapOf(_info->id);
    const MapInstanceSaved* nextMap = mapRecord(database, zone, nextMapId);
    const std::string topKind = topKindOf(database, zone, _info->id);
    const std::string frontier = zoneInfo != nullptr ? zoneInfo->CurentUnlock() : std::string();

    for (const auto& ref1 : snapshot) {
        Creature* c1 = ref1.get();
        if (c1 == nullptr || c1->info() == nullptr || isTaken(c1) || isReserved(c1)) continue;
        for (const auto& ref2 : snapshot) {
            Creature* c2 = ref2.get();
            if (c2 == nullptr || c2 == c1 || c2->info() == nullptr || isTaken(c1) || isTaken(c2) ||
                isReserved(c2) || c2->info()->id != c1->info()->id)
                continue;
            const CreatureItem* kind = GameDatabase::Instance().getCreature(c1->info()->id);
            if (kind == nullptr || kind->creatureChilds.empty()) continue;
            if (!frontier.empty() && frontier != kind->itemID && kind->itemID == topKind &&
                nextMap != nullptr && nextMap->creatures.size() >= kFullSlot) {
                if (HUDManager* hud = existingInstance<HUDManager>()) {
                    if (!hud->isBoxFullSlotOpen() && (mainObject == c1 || mainObject == c2))
                        hud->showBoxFullSlot();
                }
                continue;
            }
            const engine::Vec3 p1 = c1->gameObject().localPosition();
            const engine::Vec3 p2 = c2->gameObject().localPosition();
            if (engine::Vec2{p1.x - p2.x, p1.y - p2.y}.length() >= kMergeDistance) continue;

            auto pair = std::make_shared<MergePair>();
            pair->object1 = c1;
            pair->object2 = c2;
            pair->instance1 = c1->info()->instanceID;
            pair->instance2 = c2->info()->instanceID;
            pair->kind = kind;
            pair->posDes = {(p1.x + p2.x) / 2.0f, (p1.y + p2.y) / 2.0f, 0.0f};
            pair->map = _info;
            pair->zone = zone;
            pair->nextMapId = nextMapId;
            Effecting(Effecting() + 1);
            for (Creature* c : {c1, c2}) {
                c->setMerging(true);
                engine::tween::moveTo(c->gameObject(), pair->posDes, kMergeSlide).bindTo(*c);
            }
            // The completion belongs to the page, not to the sliding twins: were one of them
            // taken away mid-slide, the counter must still come down.
            engine::Ref<MapLayer> page(this);
            engine::Sequence& wait = engine::tween::sequence();
            wait.appendInterval(kMergeSlide);
            wait.appendCallback([page, pair] {
                if (MapLayer* layer = page.get()) layer->completeMerge(pair);
            });
            wait.bindTo(*this);
            taken.push_back(c1);
            taken.push_back(c2);
        }
    }
}

void MapLayer::completeMerge(const std::shared_ptr<MergePair>& pair) {
    Effecting(std::max(0, Effecting() - 1));
    GameManager* game = GameManager::InstanceRaw();
    CreatureInstanceSaved* r1 = findRecord(pair->map, pair->instance1);
    CreatureInstanceSaved* r2 = findRecord(pair->map, pair->instance2);
    Creature* c1 = pair->object1.get();
    Creature* c2 = pair->object2.get();
    // Both twins must still be the creatures they were when they paired; anything else (one
    // was sold, hatched over, the page was rebuilt) gives the merge up and saves nothing.
    if (game == nullptr || r1 == nullptr || r2 == nullptr || c1 == nullptr || c2 == nullptr ||
        c1->info() != r1 || c2->info() != r2) {
        pair->done = true;
        for (Creature* c : {c1, c2}) {
            if (c != nullptr) c->setMerging(false);
        }
        return;
    }
    spawnMixingEffect(pair->posDes);
    playSound("MergeReward");
    const MainScene* scene = existingInstance<MainScene>();
    const int eggIndexLevel = scene != nullptr ? scene->eggIndexLevel : -1;
    if (IndexOf(r2->id) - eggIndexLevel >= 2) {
        if (SoundManager* sound = SoundManager::InstanceRaw()) sound->vib();
    }
    GameDatabaseInstanced& database = game->Database();
    const ZoneInfoSaved* zoneInfo = database.getZoneInfo(pair->zone);
    const std::string frontier = zoneInfo != nullptr ? zoneInfo->CurentUnlock() : std::string();
    const std::string topKind = topKindOf(database, pair->zone, pair->map->id);
    const CreatureItem* kind = pair->kind;
    const bool isTop = kind->itemID == topKind;

    if (!frontier.empty() && frontier != kind->itemID) {
        if (!isTop) {
            createHere(*pair);
        } else {
            const std::string* leader =
                zoneInfo != nullptr ? zoneInfo->leaderOf(pair->nextMapId) : nullptr;
            addToNextMap(
                *pair, leader != nullptr ? GameDatabase::Instance().getCreature(*leader) : nullptr);
        }
        destroyPair(*pair);
        pair->done = true;
        return;
    }

    if (!isTop) {
        const bool wasAdded = zoneInfo != nullptr && zoneInfo->isAdded(kind->itemID);
        createHere(*pair);
        destroyPair(*pair);
        pair->done = true;
        database.calculateCurrentUnlock(pair->zone);
        if (wasAdded) {
            if (auto* box = existingInstance<BoxUnlockNewCreature>()) {
                if (const ZoneInfoSaved* z = database.getZoneInfo(pair->zone))
                    box->show(z->CurentUnlock());
            }
        }
        return;
    }

    // The page's top kind evolves onto the next page: the twins stay merged in place until
    // the player has chosen or confirmed the era there.
    reserved.push_back(pair->object1);
    reserved.push_back(pair->object2);
    engine::Ref<MapLayer> page(this);
    if (kind->creatureChilds.size() > 1) {
        if (auto* choice = existingInstance<BoxSelectEra>()) {
            choice->onClose([page, pair] {
                if (MapLayer* layer = page.get()) layer->eraChosen(pair);
            });
            choice->show(kind->creatureChilds);
        } else {
            // No choice box on this screen: the first era is taken.
            eraChosen(pair);
        }
        return;
    }
    const CreatureItem* child = kind->creatureChilds.front();
    BoxNewEra* announce = existingInstance<BoxNewEra>();
    if (announce != nullptr) announce->show(child->itemID);
    UnlockNewEra opened;
    opened.nameLeader = child->itemID;
    opened.mapID = pair->nextMapId;
    if (announce != nullptr && announce->container) {
        announce->container->conCustomStartClose = [page, pair, child] {
            if (MapLayer* layer = page.get()) layer->eraConfirmed(pair, child);
        };
        KepaEngine::Tools::KpEventManager::TriggerEvent(opened);
    } else {
        // Nobody to confirm the era: it opens at once.
        if (ZoneInfoSaved* z = database.getZoneInfo(pair->zone))
            z->addLeader(pair->nextMapId, child->itemID);
        KepaEngine::Tools::KpEventManager::TriggerEvent(opened);
        eraConfirmed(pair, child);
    }
}

void MapLayer::eraChosen(const std::shared_ptr<MergePair>& pair) {
    if (pair->done) return;
    pair->done = true;
    GameManager* game = GameManager::InstanceRaw();
    if (game == nullptr) return;
    const CreatureItem* chosen = nullptr;
    if (auto* choice = existingInstance<BoxSelectEra>()) chosen = choice->selectCreature;
    if (chosen == nullptr && !pair->kind->creatureChilds.empty())
        chosen = pair->kind->creatureChilds.front();
    if (chosen == nullptr) return;
    if (auto* announce = existingInstance<BoxNewEra>()) {
        announce->show(chosen->itemID);
    } else if (ZoneInfoSaved* z = game->Database().getZoneInfo(pair->zone)) {
        z->addLeader(pair->nextMapId, chosen->itemID);
    }
    UnlockNewEra opened;
    opened.nameLeader = chosen->itemID;
    opened.mapID = pair->nextMapId;
    KepaEngine::Tools::KpEventManager::TriggerEvent(opened);
    addToNextMap(*pair, chosen);
    destroyPair(*pair);
    releasePair(*pair);
    game->Database().calculateCurrentUnlock(pair->zone);
}

void MapLayer::eraConfirmed(const std::shared_ptr<MergePair>& pair, const CreatureItem* child) {
    // Keep the pair alive past the hook's own end: clearing the hook below drops the closure
    // that holds it.
    const std::shared_ptr<MergePair> keep = pair;
    if (auto* announce = existingInstance<BoxNewEra>(); announce != nullptr && announce->container)
        announce->container->conCustomStartClose = nullptr;
    if (keep->done) return;
    keep->done = true;
    GameManager* game = GameManager::InstanceRaw();
    if (game == nullptr) return;
    addToNextMap(*keep, child);
    destroyPair(*keep);
    releasePair(*keep);
    game->Database().calculateCurrentUnlock(keep->zone);
}

void MapLayer::releasePair(const MergePair& pair) {
    std::erase_if(reserved, [&pair](const engine::Ref<Creature>& r) {
        return !r || r == pair.object1 || r == pair.object2;
    });
}

void MapLayer::destroyPair(const MergePair& pair) {
    // Each record is taken away by the layer that shows its map, or straight out of the
    // saved map when no layer shows it any more.
    for (const std::string* id : {&pair.instance1, &pair.instance2}) {
        CreatureInstanceSaved* record = findRecord(pair.map, *id);
        if (record == nullptr) continue;
        if (_info == pair.map) {
            DestroyCreature(record);
        } else {
            std::unique_ptr<CreatureInstanceSaved> gone = pair.map->removeCreature(record);
            AddCreatureEvent event;
            event.creature = gone.get();
            event.zoneid = pair.zone;
            event.manualByHand = true;
            event.change = -1;
            KepaEngine::Tools::KpEventManager::TriggerEvent(event);
        }
    }
    for (const engine::Ref<Creature>& c : {pair.object1, pair.object2}) {
        if (c) c->setMerging(false);
    }
    playSound("Mixing");
}

void MapLayer::createHere(const MergePair& pair) {
    GameManager* game = GameManager::InstanceRaw();
    if (game == nullptr || pair.kind->creatureChilds.empty()) return;
    GameDatabaseInstanced& database = game->Database();
    const CreatureItem* child = pair.kind->creatureChilds.front();
    std::unique_ptr<CreatureInstanceSaved> made = newRecord(*game, child->itemID, pair.map);
    CreatureInstanceSaved* record = made.get();
    if (database.worldData.addCreature(std::move(made), pair.zone) == nullptr) return;
    const engine::Vec3 at = pair.object1 ? pair.object1->gameObject().localPosition() : pair.posDes;
    raiseAdded(record, pair.zone, [at](Creature* c) { c->gameObject().setLocalPosition(at); });

    // Close to the end of the zone's chain, the evolution bonus can skip two kinds at once.
    const auto chain = database.getAllCreatureInfoInZone(pair.zone, false);
    if (const auto i = evolutionBonusStart(chain, child)) {
        if (HUDManager* hud = existingInstance<HUDManager>())
            hud->showBoxEvo(chain[*i], chain[*i + 2], record);
    }
    database.calculateCurrentUnlock(pair.zone);
}

std::optional<std::size_t> MapLayer::evolutionBonusStart(
    const std::vector<const CreatureItem*>& chain, const CreatureItem* kind) {
    const auto found = std::find(chain.begin(), chain.end(), kind);
    if (kind == nullptr || found == chain.end()) return std::nullopt;
    const auto i = static_cast<std::size_t>(found - chain.begin());
    const std::size_t fromEnd = chain.size() - i;
    if (fromEnd == 5 || fromEnd == 6) return i;
    return std::nullopt;
}

void MapLayer::addToNextMap(const MergePair& pair, const CreatureItem* kind) {
    GameManager* game = GameManager::InstanceRaw();
    if (game == nullptr || kind == nullptr) return;
    GameDatabaseInstanced& database = game->Database();
    MapInstanceSaved* next = mapRecord(database, pair.zone, pair.nextMapId);
    if (next == nullptr) {
        engine::log().error("no page after {} in {} for {}", pair.map->id, pair.zone, kind->itemID);
        return;
    }
    if (!kind->creatureChilds.empty() || next->creatures.empty()) {
        std::unique_ptr<CreatureInstanceSaved> made = newRecord(*game, kind->itemID, next);
        CreatureInstanceSaved* record = made.get();
        if (database.worldData.addCreature(std::move(made), pair.zone) != nullptr)
            raiseAdded(record, pair.zone, nullptr);
    } else {
        // Final kinds stack: the first creature of the next page counts one level more.
        next->creatures.front()->level += 1;
        GameManager::markDirty(GameManager::kWorldFile);
        CreatureInstanceSaved told(std::to_string(game->GenerateID()), kind->itemID);
        told.mapParent = next;
        raiseAdded(&told, pair.zone, nullptr);
    }
    if (HUDManager* hud = existingInstance<HUDManager>()) hud->checkEvolutionPack();
}

}  // namespace Mub
