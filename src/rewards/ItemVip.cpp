/*
 * Reports VIP membership through two delegates. Enabling starts a routine that waits for the game,
 * registers for inventory events and tells the current state; later events for the VIP item tell
 * it again. Disabling ends both the wait and the listening.
 */
#include "rewards/ItemVip.hpp"

#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "economy/BigAmount.hpp"

namespace Mub {

using KepaEngine::Tools::KpEventManager;

bool ItemVip::isVip() const {
    GameManager* game = GameManager::InstanceRaw();
    if (game == nullptr || GameDatabase::Instance().getItemInventory(assetVip) == nullptr) {
        return false;
    }
    // Looked up rather than asked for: asking would file an empty record for a non-member.
    for (const auto& owned : game->Database().inventory) {
        // The first record with this ID decides: an amount of 0 is no membership, even though the
        // record exists.
        if (owned && owned->itemID == assetVip) return owned->QuantityBig().sign() > 0;
    }
    return false;
}

void ItemVip::onEnable() {
    routine_ = startRoutine(waitThenTell());
}

void ItemVip::onDisable() {
    // Stopped first, so that a wait still running cannot register the listener after the disable.
    stopRoutine(routine_);
    // A disable during the wait finds listening_ false, as nothing was registered yet.
    if (listening_) KpEventManager::RemoveListener<GameDatabaseInventoryEvent>(this);
    listening_ = false;
}

engine::Routine ItemVip::waitThenTell() {
    while (!GameManager::readyForThisState("Main"))
        co_await engine::nextFrame();
    // A catalogue without the VIP item has nothing to tell.
    if (GameDatabase::Instance().getItemInventory(assetVip) == nullptr) co_return;
    if (!listening_) KpEventManager::AddListener<GameDatabaseInventoryEvent>(this);
    listening_ = true;
    tell();
}

void ItemVip::OnKpEvent(GameDatabaseInventoryEvent eventType) {
    // Events for other items are dropped, so they do not raise the delegates again.
    if (eventType.item == nullptr || eventType.item->itemID != assetVip) return;
    tell();
}

void ItemVip::tell() {
    if (isVip()) {
        onExistVip();
    } else {
        onNoVip();
    }
}

}  // namespace Mub
