/*
 * Fills and opens the dialog for a newly reached kind, then pays one crystal after a short wait.
 * show() pairs the player's records with the catalogue's kinds by position to make the strip,
 * writes the name and picture, opens the container and starts crystalRoutine(). That routine adds
 * the crystal to the database before flyCrystal() draws the flight, so the balance does not depend
 * on the animation. For one kind show() also hooks the container's close, and both
 * showStartedKit() and onDestroying() undo that hook through unhookStartedKit().
 */
#include "progression/BoxUnlockNewCreature.hpp"

#include <vector>

#include "core/GameManager.hpp"
#include "data/catalogue/CreatureCollectionTree.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/ShopItemInfo.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "map/MainScene.hpp"
#include "map/SceneSingletons.hpp"
#include "progression/BoxCreatureInMap.hpp"
#include "progression/InventorySlot.hpp"
#include "ui/UIElement.hpp"
#include "ui/UiToolkitExtension.hpp"

namespace Mub {

namespace {

// The map the player looks at: the main scene's current page, or, in a scene without one,
// the page the kind lives on. The main scene is only looked for: a screen without map pages
// must not grow one by asking.
std::string shownMap(const CreatureItem* kind) {
    if (MainScene* scene = existingInstance<MainScene>()) {
        const int page = scene->CurrentPageMapLayer();
        // With three maps, pages 0 to 2 are accepted. A page of -1 or 3, or a null entry, falls
        // through to the kind's own map.
        if (page >= 0 && static_cast<std::size_t>(page) < scene->MapObjects.size() &&
            scene->MapObjects[static_cast<std::size_t>(page)] != nullptr) {
            return scene->MapObjects[static_cast<std::size_t>(page)]->id;
        }
    }
    if (kind != nullptr && kind->parentMap != nullptr) return kind->parentMap->itemID;
    return {};
}

// The kinds of the page `map` of `zone`, in the order the world lists their records.
std::vector<const CreatureItem*> kindsOfAddress(const ZoneInfoSaved* zone, const std::string& map) {
    std::vector<const CreatureItem*> kinds;
    // The page's tree is reached through its leader: the zone gives the leader's ID for the map,
    // and the catalogue gives the tree for that ID. A break in this chain returns an empty list,
    // and show() then leaves the strip's kinds null.
    const std::string* leader = zone != nullptr ? zone->leaderOf(map) : nullptr;
    if (leader == nullptr) return kinds;
    const CreatureCollectionTree* tree = GameDatabase::Instance().getTreeByLeader(*leader);
    if (tree == nullptr || tree->creatureLeader == nullptr) return kinds;
    tree->creatureLeader->getChild(kinds, static_cast<std::size_t>(tree->amountCreature));
    return kinds;
}

}  // namespace

void BoxUnlockNewCreature::show(const std::string& kindId) {
    GameManager* game = GameManager::Instance();
    const CreatureItem* kind = GameDatabase::Instance().getCreature(kindId);
    if (game != nullptr) {
        GameDatabaseInstanced& database = game->Database();
        const ZoneInfoSaved* zone = database.getZoneInfo(game->ZoneChoosed());
        const std::string map = shownMap(kind);
        const std::vector<CreatureInfoSaved*> records =
            database.getAllInfoCreatureInAddress(game->ZoneChoosed(), map);
        const std::vector<const CreatureItem*> kinds = kindsOfAddress(zone, map);
        std::vector<CreatureInfoSatus> strip;
        strip.reserve(records.size());
        // The records set the strip's length and the kinds are matched by index, so both lists
        // have to be in the same order. With 6 records and 5 kinds the sixth entry has a null
        // kind; with 5 records and 6 kinds the last kind is left out.
        for (std::size_t i = 0; i < records.size(); ++i) {
            CreatureInfoSatus status;
            status.mainInfo = records[i];
            status.kind = i < kinds.size() ? kinds[i] : nullptr;
            // The last fallback is a temporary, so the whole expression yields a string of its
            // own, which the reference keeps alive for this pass. An entry with neither record nor
            // kind has an empty ID, and the empty() test below stops it from matching a zone whose
            // current unlock is empty too.
            const std::string& id = records[i] != nullptr    ? records[i]->id
                                    : status.kind != nullptr ? status.kind->itemID
                                                             : std::string();
            status.current = zone != nullptr && !id.empty() && id == zone->CurentUnlock();
            status.isUnlock = records[i] != nullptr && records[i]->IsUnLock();
            strip.push_back(status);
        }
        if (BoxCreatureInMap* box = boxCreatureInMap.get()) box->executeInfos(strip);
    }

    if (engine::Label* label = nameCreature.get()) {
        // An unknown kind shows its raw ID here, and its picture is left as it was.
        label->setText(kind != nullptr ? kind->displayNameItem.Value() : kindId);
    }
    if (engine::Sprite* picture = icon.get(); picture != nullptr && kind != nullptr) {
        // The lambda holds a copy of the size instead of this component, so it does not need the
        // box to be alive when the picture arrives.
        const engine::Vec2 box = size;
        picture_.load(*kind, "Default", *picture, [box](engine::Sprite& shown) {
            KepaEngine::Tools::UiToolkitExtension::MakePixelPerfectClaimIn(&shown, box);
        });
    }

    if (KepaEngine::Tools::UIElement* element = container.get()) element->show();
    // Each new kind pays its own crystal, so a box shown again before the last crystal flew
    // starts a second flight instead of replacing the first.
    startRoutine(crystalRoutine());

    // The flag reads as true until false is stored below, so later calls skip this branch for as
    // long as that value stands.
    if (kindId == "Mub6" && GameManager::loadSetting<bool>(kFirstUnlockMub6, true)) {
        GameManager::saveSetting(kFirstUnlockMub6, false);
        if (KepaEngine::Tools::UIElement* element = container.get();
            element != nullptr && startedKitHook_ == 0) {
            // A Ref is captured instead of a plain this, so a close that comes after the component
            // is gone does nothing.
            engine::Ref<BoxUnlockNewCreature> self(this);
            startedKitHook_ = element->onStartClose.add([self] {
                if (BoxUnlockNewCreature* box = self.get()) box->showStartedKit();
            });
        }
    }
}

// The hook is removed before the offer opens, so the next close of the dialog does not offer the
// kit again.
void BoxUnlockNewCreature::showStartedKit() {
    unhookStartedKit();
    if (openPackageOffer) openPackageOffer(GameDatabase::Instance().startedKit);
}

void BoxUnlockNewCreature::unhookStartedKit() {
    if (startedKitHook_ == 0) return;
    if (KepaEngine::Tools::UIElement* element = container.get()) {
        element->onStartClose.remove(startedKitHook_);
    }
    // The ID is zeroed even when the container is gone, since the listener belonged to its
    // delegate. Zero stands for no hook, which makes a second call harmless.
    startedKitHook_ = 0;
}

void BoxUnlockNewCreature::onDestroying() {
    unhookStartedKit();
}

engine::Routine BoxUnlockNewCreature::crystalRoutine() {
    co_await engine::waitSeconds(kCrystalDelay);
    if (GameManager* game = GameManager::Instance()) {
        // If the database has no such item nothing is paid, but the flight is still tried.
        if (BaseItemGameInstanced* crystal = game->Database().getItem("Crystal")) {
            crystal->addQuantity(std::string("1"), true);
        }
    }
    flyCrystal();
}

void BoxUnlockNewCreature::flyCrystal() {
    InventorySlot* slot = nullptr;
    for (InventorySlot* candidate : engine().findObjectsOfType<InventorySlot>()) {
        if (candidate->ItemID() == "Crystal") {
            slot = candidate;
            break;
        }
    }
    // Without a crystal slot there is no flight; the payment was already made in crystalRoutine().
    if (slot == nullptr) return;

    engine::SceneObject& target = slot->gameObject();
    engine::SceneObject* flying = target.createChild("FlyingCrystal");
    flying->setLayer(target.layer());
    flying->setLocalScale(engine::Vec3::one());
    const engine::SceneObject* start = attachMentDiamond.get();
    flying->setWorldPosition(start != nullptr ? start->worldPosition() : engine::Vec3{});
    flying->setAsLastSibling();
    flying->addComponent<engine::Panel>()->setDepth(kCrystalPanelDepth);
    auto* sprite = flying->addComponent<engine::Sprite>();
    sprite->setSize({100.0f, 100.0f});
    sprite->setSpriteName("Icons/Crystal");
    // The catalogue's own crystal picture replaces the stock icon once it has loaded.
    if (const BaseItemGame* item = GameDatabase::Instance().getItemInventory("Crystal")) {
        crystalPicture_.load(*item, "Default", *sprite);
    }

    namespace tween = engine::tween;
    // The Ref lets the end of the tween find out whether the crystal was already destroyed, for
    // example together with the slot that is its parent.
    engine::Ref<engine::SceneObject> object(flying);
    // The crystal grows to 1.5 in 0.75 seconds, then moves for 0.5 seconds while it shrinks for
    // 0.6. The shrink is the longer of the two, so its end is the one that destroys the object.
    // The target position is read once, when the sequence is built.
    tween::sequence()
        .append(tween::scaleTo(*flying, 1.5f, 0.75))
        .append(tween::moveWorldTo(*flying, target.worldPosition(), 0.5))
        .join(tween::scaleTo(*flying, 0.0f, 0.6).onComplete([object] {
            if (engine::SceneObject* o = object.get()) o->destroy();
        }));
}

}  // namespace Mub
