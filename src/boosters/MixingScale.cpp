/*
 * Counts creatures added by hand and pays one crystal each time the count reaches a limit. The
 * running count is kept in the game manager, while the limit comes from the catalogue variable
 * named by timeMixing, at the level of the item that carries this module. Enabling registers the
 * event listener and ties the limit to that level, so it has to come before any event can count;
 * removal unregisters the listener. Each counted event ends with a refresh of the HUD's bar.
 */
#include "boosters/MixingScale.hpp"

#include <fmt/format.h>

#include "boosters/MachineSupport.hpp"
#include "core/CatalogueServicesInstall.hpp"
#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/HUDManager.hpp"
#include "progression/InventorySlot.hpp"
#include "ui/WidgetKit.hpp"

namespace Mub {

namespace {

constexpr const char* kCrystal = "Crystal";
// In front of the counter's own pill, icon and figures.
constexpr int kFlyingDepth = 40;

// Takes the first crystal slot with independence set; crystal slots without it are passed over.
InventorySlot* crystalCounter(engine::Engine& current) {
    for (InventorySlot* slot : current.findObjectsOfType<InventorySlot>()) {
        if (slot->independence && slot->ItemID() == kCrystal) return slot;
    }
    return nullptr;
}

}  // namespace

MixingScale::MixingScale(const nlohmann::json& fields)
    : timeMixing(machines::field<std::string>(fields, "timeMixing", "")) {}

const UnitDefineLevelInt* MixingScale::limit() const {
    return GameDatabase::Instance().getIntVariable(timeMixing);
}

void MixingScale::onEnable(BaseItemGameInstanced& itemSlot) {
    KepaEngine::Tools::KpEventManager::AddListener<AddCreatureEvent>(this);
    execute(itemSlot);
}

void MixingScale::onAdded(BaseItemGameInstanced& itemSlot) {
    onEnable(itemSlot);
}

void MixingScale::onRemoved(BaseItemGameInstanced& /*itemSlot*/) {
    KepaEngine::Tools::KpEventManager::RemoveListener<AddCreatureEvent>(this);
}

void MixingScale::execute(const BaseItemGameInstanced& itemSlot) {
    const UnitDefineLevelInt* needed = limit();
    if (needed == nullptr) return;
    const std::string upgradeID = itemSlot.itemID;
    // Captures the ID by value and not itemSlot, so the function does not depend on that record
    // staying in place. Without a game manager the level is 0.
    needed->setLevel([upgradeID] {
        GameManager* game = GameManager::InstanceRaw();
        return game != nullptr ? game->getLevelItem(upgradeID) : 0;
    });
    if (itemSlot.item == nullptr) return;
    // Read when shown: a bought level changes the record without telling this module again.
    const MixingScale* self = this;
    // The item keeps this function with a plain pointer to the module, so the module must live as
    // long as updateString can be called.
    itemSlot.item->updateString = [self, upgradeID] {
        const UnitDefineLevelInt* count = self->limit();
        GameManager* game = GameManager::InstanceRaw();
        if (count == nullptr) return std::string();
        const int level = game != nullptr ? game->getLevelItem(upgradeID) : 0;
        // Shows the present limit and the next level's: units of 10 and 8 read "10 => 8".
        return fmt::format("{} => {}", count->getUnit(level), count->getUnit(level + 1));
    };
}

void MixingScale::OnKpEvent(AddCreatureEvent eventType) {
    GameManager* game = GameManager::InstanceRaw();
    // Removals and additions not made by hand leave the count alone.
    if (game == nullptr || eventType.change <= 0 || !eventType.manualByHand) return;
    if (!chosenZoneReached("Mub" + std::to_string(kFromKind + 1))) return;
    // One event adds one, whatever the size of its change.
    const int counted = game->MixingTime() + 1;
    const UnitDefineLevelInt* needed = limit();
    // With a limit of 10 and a stored count of 9, this event makes 10, so the count returns to 0
    // and a crystal is paid. The test is >= because the limit can drop below the stored count when
    // the level changes. Without a limit the count just grows.
    if (needed != nullptr && counted >= needed->getCurrentUnit()) {
        game->MixingTime(0);
        machines::payCrystals(1);
        flyCrystal();
    } else {
        game->MixingTime(counted);
    }
    if (HUDManager* hud = HUDManager::InstanceRaw()) hud->updateTimeMixing();
}

// Only for show: the crystal has been paid before this runs, so an early return costs nothing but
// the animation.
void MixingScale::flyCrystal() {
    engine::Engine* current = engine::Engine::current();
    HUDManager* hud = HUDManager::InstanceRaw();
    if (current == nullptr || hud == nullptr) return;
    InventorySlot* slot = crystalCounter(*current);
    engine::Sprite* bar = hud->processTimeMixing.get();
    if (slot == nullptr || bar == nullptr) return;
    // The crystal starts where the merge bar shows its own crystal: the bar's second child.
    engine::SceneObject* barParent = bar->gameObject().parent();
    // The second child is read by index below, so fewer than two children must end here.
    if (barParent == nullptr || barParent->children().size() < 2) return;
    const engine::Vec3 from = barParent->children()[1]->worldPosition();

    std::string picture = "Icons/Crystal";
    if (const BaseItemGame* crystal = GameDatabase::Instance().getItemInventory(kCrystal)) {
        if (const auto* shown = crystal->getSpriteInfoForState("Default");
            shown != nullptr && shown->Icon.hasAddress()) {
            picture = shown->Icon.address();
        }
    }
    engine::SceneObject& home = slot->gameObject();
    engine::Sprite& flying =
        kit::addSprite(home, "FlyingCrystal", picture, {0, 0}, {100, 100}, kFlyingDepth);
    engine::SceneObject& object = flying.gameObject();
    // The sprite is a child of the counter's slot, so its world position is set explicitly to make
    // it start at the bar.
    object.setWorldPosition(from);
    object.setLocalScale(engine::Vec3::one());
    object.setAsLastSibling();

    engine::Ref<engine::SceneObject> gone(&object);
    engine::Sequence& flight = engine::tween::sequence();
    flight.append(engine::tween::scaleTo(object, 1.5f, 0.75));
    flight.append(engine::tween::moveTo(object, engine::Vec3{}, 0.5));
    // The shrink is joined to the move and lasts 0.6 against 0.5, so the object is destroyed on
    // the longer of the two. The Ref covers an object that has gone before then.
    flight.join(engine::tween::scaleTo(object, 0.0f, 0.6).onComplete([gone] {
        if (engine::SceneObject* done = gone.get()) done->destroy();
    }));
}

}  // namespace Mub
