/*
 * Runs an offer that trades one creature for an egg. Opening it stores the ids of the creature,
 * its page and its zone, and the trade finds the creature again by those ids after the
 * advertisement has been watched. Advertisement answers arrive later through callbacks, which hold
 * the box by a Ref and do nothing once it is gone. The egg is placed first and the creature
 * removed last, so a trade that fails on the way leaves the creature standing.
 */
#include "progression/BoxBonusEvolutionMub.hpp"

#include <memory>
#include <utility>

#include "core/GameEvents.hpp"
#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/PackageCreatureObject.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Sprite.hpp"
#include "map/MapLayer.hpp"
#include "progression/ItemCreatureUI.hpp"
#include "ui/UIElement.hpp"

namespace Mub {

namespace {

// The database keeps ownership of the page returned. Empty slots in the list are skipped, and the
// result is null when no page of the zone has that id.
MapInstanceSaved* savedMap(GameDatabaseInstanced& database, const std::string& zone,
                           const std::string& mapID) {
    for (const auto& map : database.getAllMapInZone(zone)) {
        if (map && map->id == mapID) return map.get();
    }
    return nullptr;
}

}  // namespace

void BoxBonusEvolutionMub::showBoxEvo(const CreatureItem* from, const CreatureItem* to,
                                      const CreatureInstanceSaved* record) {
    // Returns before any field changes, so a call without a target kind or a record leaves the
    // earlier offer's data as it was. A null `from` is not refused here; it goes on to the first
    // card.
    if (to == nullptr || record == nullptr) return;
    creatureEvo = to;
    instanceID_ = record->instanceID;
    mapID_ = record->mapParent != nullptr ? record->mapParent->id : std::string();
    zoneID_ = GameManager::chosenZoneOrEmpty();
    if (KepaEngine::Tools::UIElement* panel = container.get()) panel->show();
    if (ItemCreatureUI* first = item1.get()) first->setInfo(from);
    if (ItemCreatureUI* second = item2.get()) second->setInfo(to);
    const ZoneObject* zone = GameDatabase::Instance().getZone(zoneID_);
    const PackageInZone* egg = zone != nullptr ? zone->getPackage("Default") : nullptr;
    // The picture keeps its present sprite unless the zone, its package, the state's info and an
    // icon address are all found.
    if (engine::Sprite* picture = eggIcon.get();
        picture != nullptr && egg != nullptr && egg->package != nullptr) {
        if (const auto* shown = egg->package->getSpriteInfoForState("Default");
            shown != nullptr && shown->Icon.hasAddress()) {
            picture->setSpriteName(shown->Icon.address());
        }
    }
}

void BoxBonusEvolutionMub::onEnable() {
    GameManager* game = GameManager::InstanceRaw();
    const bool ready = game != nullptr && game->isRewardADSReady(kPlacement);
    if (engine::Button* button = btnGet.get()) button->setInteractable(ready);
    // The button stays disabled until the load callback enables it.
    if (!ready) loadAdvertisement();
}

void BoxBonusEvolutionMub::loadAdvertisement() {
    GameManager* game = GameManager::InstanceRaw();
    if (game == nullptr) return;
    engine::Ref<BoxBonusEvolutionMub> self(this);
    game->LoadRewardADS(kPlacement, [self](bool loaded) {
        BoxBonusEvolutionMub* box = self.get();
        // A late answer for an offer already closed changes nothing.
        if (box == nullptr || !box->isLive()) return;
        if (engine::Button* button = box->btnGet.get()) button->setInteractable(loaded);
        // Each failed load starts the next request, and the chain ends when one succeeds or the
        // check above finds the offer closed.
        if (!loaded) box->loadAdvertisement();
    });
}

void BoxBonusEvolutionMub::get() {
    // The dialog closes before the advertisement starts, so the reward callback checks only that
    // the component still exists. It must not ask for a live box, as the load callback does, or a
    // watched advertisement would give nothing.
    if (KepaEngine::Tools::UIElement* panel = container.get()) panel->close();
    GameManager* game = GameManager::InstanceRaw();
    if (game == nullptr) return;
    engine::Ref<BoxBonusEvolutionMub> self(this);
    game->WatchRewardADS(kPlacement, [self](bool watched) {
        if (BoxBonusEvolutionMub* box = self.get(); box != nullptr && watched) box->giveEgg();
    });
}

CreatureInstanceSaved* BoxBonusEvolutionMub::currentMub() const {
    GameManager* game = GameManager::InstanceRaw();
    if (game == nullptr || instanceID_.empty()) return nullptr;
    MapInstanceSaved* map = savedMap(game->Database(), zoneID_, mapID_);
    if (map == nullptr) return nullptr;
    for (const auto& creature : map->creatures) {
        if (creature && creature->instanceID == instanceID_) return creature.get();
    }
    return nullptr;
}

void BoxBonusEvolutionMub::giveEgg() {
    GameManager* game = GameManager::InstanceRaw();
    // Looked up afresh, because the creature may have left its page while the advertisement ran;
    // the stored ids then match nothing and no egg is given.
    CreatureInstanceSaved* made = currentMub();
    if (game == nullptr || creatureEvo == nullptr || made == nullptr) {
        engine::log().warn("evolution bonus: the creature it was offered for is gone");
        return;
    }
    GameDatabaseInstanced& database = game->Database();
    const ZoneObject* zone = GameDatabase::Instance().getZone(zoneID_);
    const PackageInZone* egg = zone != nullptr ? zone->getPackage("Default") : nullptr;
    // The egg goes to the page of the kind it hatches, not to the page of the creature traded. The
    // itemID of a catalogue page is the id its saved page carries.
    const MapObject* page = creatureEvo->parentMap;
    MapInstanceSaved* map = page != nullptr ? savedMap(database, zoneID_, page->itemID) : nullptr;
    if (egg == nullptr || egg->package == nullptr || map == nullptr) {
        engine::log().error("evolution bonus: no egg or no page for {} in {}", creatureEvo->itemID,
                            zoneID_);
        return;
    }
    // If this returns 41, the egg becomes instance "41" and 42 is handed back below as the next
    // number.
    const int id = game->GenerateID();
    auto record = std::make_unique<PackageCreatureInstanceSaved>(
        std::to_string(id), egg->package->itemID, creatureEvo->itemID);
    record->mapParent = map;
    game->GenerateID(id + 1);
    // Announced as a reward places it, not as the player's own hand.
    if (database.placeCreature(std::move(record), zoneID_) == nullptr) return;
    DestroyCreature(made);
}

void BoxBonusEvolutionMub::DestroyCreature(CreatureInstanceSaved* record) {
    if (record == nullptr) return;
    MapInstanceSaved* map = record->mapParent;
    if (engine::Engine* current = engine::Engine::current()) {
        for (MapLayer* layer : current->findObjectsOfType<MapLayer>(true)) {
            // A layer showing the page takes over the whole removal. The return after it keeps the
            // record from being removed and announced again below.
            if (layer->info() == map && map != nullptr) {
                layer->DestroyCreature(record);
                return;
            }
        }
    }
    if (map == nullptr) return;
    // No page shows it: out of the saved world, and the bus is told as a page would.
    std::unique_ptr<CreatureInstanceSaved> gone = map->removeCreature(record);
    if (!gone) return;
    GameManager::markDirty(GameManager::kWorldFile);
    AddCreatureEvent removed;
    // `gone` keeps the record alive until this method ends, so the pointer is valid while the
    // event is triggered, but a listener must not keep it.
    removed.creature = gone.get();
    removed.zoneid = GameManager::chosenZoneOrEmpty();
    removed.manualByHand = true;
    // The same event announces an arrival with a change of 1; here -1 marks a removal.
    removed.change = -1;
    KepaEngine::Tools::KpEventManager::TriggerEvent(removed);
}

}  // namespace Mub
