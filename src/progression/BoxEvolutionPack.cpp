/*
 * Sells a pack for the chosen zone and applies it in two stages. The first, run by the purchase
 * callback, stores the bought flag, marks the kinds and asks for an era; the second runs once an
 * era is known, opens the pages and places the era's leader. When the choice dialog exists, the
 * second stage waits for its confirmation, so the zone ID is carried along by value. Saved data is
 * looked up again in each stage instead of being held between them.
 */
#include "progression/BoxEvolutionPack.hpp"

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/GameEvents.hpp"
#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/CreatureInstanceSaved.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "engine/log/Log.hpp"
#include "engine/ui/Label.hpp"
#include "map/SceneSingletons.hpp"
#include "progression/BoxNewEra.hpp"
#include "progression/BoxSelectEra.hpp"
#include "progression/HUDManager.hpp"
#include "ui/UIElement.hpp"

namespace Mub {

namespace {

// Returns the zone's saved page at `index`, or none.
MapInstanceSaved* pageAt(GameDatabaseInstanced& database, const std::string& zone,
                         std::size_t index) {
    // The index counts from 0, so 1 is the second page and 2 the third. An index past the end
    // gives null.
    const auto& maps = database.getAllMapInZone(zone);
    return index < maps.size() ? maps[index].get() : nullptr;
}

}  // namespace

bool BoxEvolutionPack::canTake(const std::string& zoneID) {
    GameManager* game = GameManager::InstanceRaw();
    // Finding index 2 is enough, since a list that has it also holds the two pages before it.
    return game != nullptr && pageAt(game->Database(), zoneID, 2) != nullptr;
}

void BoxEvolutionPack::onEnable() {
    GameManager* game = GameManager::InstanceRaw();
    engine::Label* price = pricelbl.get();
    if (game == nullptr || price == nullptr) return;
    const std::string shown = game->localizedPrice(GameManager::productIdFor(packID));
    // An empty price leaves the label with the text it already has.
    if (!shown.empty()) price->setText(shown);
}

void BoxEvolutionPack::buy() {
    GameManager* game = GameManager::InstanceRaw();
    if (KepaEngine::Tools::UIElement* panel = container.get()) panel->close();
    if (game == nullptr) return;
    const std::string zone = game->ZoneChoosed();
    // Checked before the store is asked, so a zone that already has the pack, or lacks the pages
    // for it, never starts a purchase.
    if (GameManager::loadSetting<bool>(boughtKey(zone), false) || !canTake(zone)) {
        engine::log().warn("evolution pack: {} cannot take it", zone);
        return;
    }
    engine::Ref<BoxEvolutionPack> self(this);
    game->RequestInappForItem(GameManager::productIdFor(packID), [self](bool bought) {
        if (BoxEvolutionPack* box = self.get(); box != nullptr && bought) box->givePack();
    });
}

void BoxEvolutionPack::givePack() {
    GameManager* game = GameManager::InstanceRaw();
    if (game == nullptr) return;
    GameDatabaseInstanced& database = game->Database();
    const std::string zone = game->ZoneChoosed();
    ZoneInfoSaved* info = database.getZoneInfo(zone);
    const CreatureItem* branch = GameDatabase::Instance().getCreature(kBranchKind);
    // Everything the first stage needs is checked before the flag is stored, so a failure here
    // changes no saved data.
    if (info == nullptr || branch == nullptr || !canTake(zone)) {
        engine::log().error("evolution pack: {} has no progress or pages for it", zone);
        return;
    }
    GameManager::saveSetting(boughtKey(zone), true);
    // Counts from 1 to 12 inclusive, giving "Mub1" to "Mub12"; the last is the branch kind, whose
    // children are offered as eras.
    for (int n = 1; n <= kKindsGiven; ++n) {
        const std::string kind = "Mub" + std::to_string(n);
        info->markAdded(kind);
        // The zone's frontier runs only over kinds the player has also discovered.
        if (CreatureInfoSaved* progress = database.getCreatureInfo(kind)) progress->IsUnLock(true);
    }
    GameManager::markDirty(GameManager::kCreatureInfoFile);

    engine::Ref<BoxEvolutionPack> self(this);
    BoxSelectEra* choice = existingInstance<BoxSelectEra>();
    if (choice == nullptr) {
        // Without a choice dialog the first child is taken. A branch kind without children passes
        // null, and the second stage then does nothing.
        eraChosen(zone, branch->creatureChilds.empty() ? nullptr : branch->creatureChilds.front());
    } else {
        // The action is set before the dialog shows and replaces the one left by an earlier
        // caller. The dialog runs it on confirming, by which time its selectCreature holds the
        // pick.
        choice->onClose([self, zone] {
            BoxSelectEra* chosen = existingInstance<BoxSelectEra>();
            if (BoxEvolutionPack* box = self.get(); box != nullptr && chosen != nullptr)
                box->eraChosen(zone, chosen->selectCreature);
        });
        choice->show(branch->creatureChilds);
    }
    // Checked here as well because the era may be confirmed much later, while the bought flag is
    // already stored.
    if (HUDManager* hud = existingInstance<HUDManager>()) hud->checkEvolutionPack();
}

void BoxEvolutionPack::eraChosen(const std::string& zoneID, const CreatureItem* leader) {
    GameManager* game = GameManager::InstanceRaw();
    if (game == nullptr || leader == nullptr) return;
    GameDatabaseInstanced& database = game->Database();
    ZoneInfoSaved* info = database.getZoneInfo(zoneID);
    MapInstanceSaved* middle = pageAt(database, zoneID, 1);
    MapInstanceSaved* next = pageAt(database, zoneID, 2);
    // All three records are needed, so the method stops before it changes anything if one is
    // absent.
    if (info == nullptr || middle == nullptr || next == nullptr) return;
    info->addLeader(middle->id, kMiddleLeader);
    // The announcement box records the leader itself, on the page the catalogue gives that era.
    // Only without the box is the leader recorded here, on the third page.
    if (BoxNewEra* announce = existingInstance<BoxNewEra>()) {
        announce->show(leader->itemID);
    } else {
        info->addLeader(next->id, leader->itemID);
    }
    UnlockNewEra opened;
    opened.nameLeader = leader->itemID;
    opened.mapID = next->id;
    KepaEngine::Tools::KpEventManager::TriggerEvent(opened);

    // The leader arrives on its page as a merge onto the next page brings it.
    const int id = game->GenerateID();
    auto made = std::make_unique<CreatureInstanceSaved>(std::to_string(id), leader->itemID);
    made->mapParent = next;
    // Taken before the move below, which leaves `made` empty; the event still needs the pointer.
    // It is used only after addCreature has accepted the record.
    CreatureInstanceSaved* record = made.get();
    if (database.worldData.addCreature(std::move(made), zoneID) != nullptr) {
        // The number moves on only when the creature was added; after a refusal the same id can be
        // used again.
        game->GenerateID(id + 1);
        AddCreatureEvent added;
        added.creature = record;
        added.zoneid = zoneID;
        added.manualByHand = true;
        added.change = 1;
        KepaEngine::Tools::KpEventManager::TriggerEvent(added);
    }
    // Discovered even when no page or tab shows it arriving, so the frontier reaches it.
    if (CreatureInfoSaved* progress = database.getCreatureInfo(leader->itemID)) {
        progress->IsUnLock(true);
    }
    HUDManager* hud = existingInstance<HUDManager>();
    if (hud != nullptr) hud->checkEvolutionPack();
    // Comes after the twelve kinds and the leader have been marked, so the calculation sees all of
    // them.
    database.calculateCurrentUnlock(zoneID);
    if (hud != nullptr) hud->checkEvolutionPack();
}

}  // namespace Mub
