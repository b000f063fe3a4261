/*
 * Hands over won prizes and animates them on a layer object. Both claimItem forms meet in
 * giveWithFlight, which splits the work: a creature is written to the player's data first and its
 * flight is mere show, while another prize is paid by a component riding on the flying picture.
 * Pictures and models arrive through callbacks, perhaps after the scene has changed, so the
 * callbacks hold scene objects through Refs and check them again. Both paths finish in fly().
 */
#include "rewards/RewardFlight.hpp"

#include <memory>
#include <utility>

#include "core/GameManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/PackageCreatureObject.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/CreatureInstanceSaved.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "data/player/ZoneInstanceSaved.hpp"
#include "engine/assets/BasicAssets.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/ui/Collider.hpp"
#include "engine/ui/Sprite.hpp"
#include "map/Creature.hpp"
#include "map/MapItemInstanced.hpp"
#include "progression/HomeForItem.hpp"
#include "rewards/ItemPackRewardADS.hpp"
#include "ui/UiToolkitExtension.hpp"

namespace Mub {

namespace {

// Rides on a flying picture and gives its prize once: when the flight arrives, or when the
// picture goes before that (its scene closing), so a prize is never lost to a cut flight.
class RewardFlightClaim : public engine::Component {
  public:
    // Doubles as the record of whether the prize is still owed: empty means it has been given.
    std::function<void()> give;

    // Empties the field before calling the function, so a claim that itself brings this object
    // down finds nothing left to give. After a normal landing this runs twice, from the flight and
    // then from onDestroy, and the second call does nothing. The explicit nullptr is needed
    // because a moved-from std::function is not guaranteed to be empty.
    void arrive() {
        std::function<void()> now = std::move(give);
        give = nullptr;
        if (now) now();
    }

  protected:
    void onDestroy() override { arrive(); }
};

// The last live tab of the map strip that shows the page `mapID`; none when it is not shown.
engine::SceneObject* tabOf(engine::Engine& engine, const std::string& mapID) {
    // The loop runs on after a match, so with two live tabs for the same page the later one found
    // wins.
    engine::SceneObject* found = nullptr;
    for (MapItemInstanced* tab : engine.findObjectsOfType<MapItemInstanced>()) {
        if (tab->isLive() && tab->_info != nullptr && tab->_info->id == mapID)
            found = &tab->gameObject();
    }
    return found;
}

// Swells `flyer` to twice its size, then shrinks it to a fifth while it moves to `home` (when
// there is one), then runs `arrived` and lets it go.
void fly(engine::SceneObject& flyer, engine::SceneObject* home, std::function<void()> arrived) {
    namespace tween = engine::tween;
    engine::Ref<engine::SceneObject> flying(&flyer);
    engine::Sequence& flight = tween::sequence();
    // The flight lasts one second: scale 1 to 2 in the first half, then 2 to 0.2 in the second.
    flight.append(
        tween::scaleTo(flyer, 2.0f, RewardFlight::kSwellSeconds).setEase(engine::Ease::OutQuart));
    flight.append(tween::scaleTo(flyer, 0.2f, RewardFlight::kFlySeconds));
    // join() runs the move alongside the step appended last, so it has to follow the shrink;
    // placed before it, the picture would travel while swelling. The home's position is read now,
    // and a home that moves later is not followed.
    if (home != nullptr)
        flight.join(tween::moveWorldTo(flyer, home->worldPosition(), RewardFlight::kFlySeconds));
    flight
        .appendCallback([flying, arrived = std::move(arrived)] {
            // The prize is handed over before the picture is destroyed. That call may change the
            // scene, so the flyer is looked up again through its Ref afterwards.
            if (arrived) arrived();
            if (engine::SceneObject* done = flying.get()) done->destroy();
        })
        .setTarget(flyer);
}

}  // namespace

void RewardFlight::claimItem(engine::SceneObject& layer, const BaseItemGame* item,
                             const std::string& quantity) {
    giveWithFlight(layer, item, quantity, std::nullopt);
}

void RewardFlight::claimItem(engine::SceneObject& layer, const BaseItemGame* item,
                             const std::string& quantity, engine::Vec3 from) {
    giveWithFlight(layer, item, quantity, from);
}

void RewardFlight::giveWithFlight(engine::SceneObject& layer, const BaseItemGame* item,
                                  const std::string& quantity, std::optional<engine::Vec3> from) {
    if (item == nullptr) return;
    // Both tests matter: a CreatureItem of another category goes on to the ordinary claim below.
    if (const auto* creature = dynamic_cast<const CreatureItem*>(item);
        creature != nullptr && creature->categoryItem == CategoryItem::CREATURE) {
        // One call places one egg, and the amount text plays no part. A creature that cannot be
        // placed also stops here and does not fall through to the game manager's claim.
        if (CreatureInstanceSaved* record = placeCreature(*creature))
            addCreatureObject(layer, *record, from);
        return;
    }
    // The amount is copied but the item is kept as a plain pointer, so it has to outlive the
    // loading and the flight, as a catalogue entry does. The game manager is looked up on arrival.
    AddModelItemClaim(
        layer, *item,
        [item, quantity] {
            if (GameManager* game = GameManager::Instance()) game->claimItem(item, quantity, 0, 0);
        },
        from);
}

// The flyer and its claim exist before the picture is asked for. If the layer goes while the
// picture is still loading, the flyer goes with it and its claim pays out.
void RewardFlight::AddModelItemClaim(engine::SceneObject& layer, const BaseItemGame& item,
                                     std::function<void()> onComplete,
                                     std::optional<engine::Vec3> from) {
    engine::SceneObject* home = HomeForItem::findHome(layer.engine(), item.itemID);
    engine::SceneObject* flyer = layer.createChild("FlyingPrize " + item.itemID);
    flyer->setLayer(layer.layer());
    flyer->setLocalPosition({0.0f, 0.0f, 0.0f});
    if (from) flyer->setWorldPosition(*from);
    flyer->setLocalScale({1.0f, 1.0f, 1.0f});
    flyer->setAsLastSibling();
    auto* claim = flyer->addComponent<RewardFlightClaim>();
    claim->give = std::move(onComplete);
    auto* sprite = flyer->addComponent<engine::Sprite>();
    sprite->setDepth(5);

    engine::Ref<engine::SceneObject> object(flyer);
    engine::Ref<RewardFlightClaim> pending(claim);
    // The home is found before loading starts. Should it be gone when the picture comes, the Ref
    // yields none and the picture shrinks where it is.
    const engine::Ref<engine::SceneObject> target(home);
    item.getSpriteForState(
        [object, pending, target](std::shared_ptr<engine::Asset> asset) {
            engine::SceneObject* live = object.get();
            if (live == nullptr) return;
            auto* picture = live->getComponent<engine::Sprite>();
            if (!asset || picture == nullptr) {
                // Nothing to show: the prize is given without a flight.
                live->destroy();
                return;
            }
            picture->setSpriteName(asset->address());
            // Fitting comes after the sprite has its name, as it works from that picture's size. A
            // side fitted to 200 peaks at 400 and lands at 40.
            KepaEngine::Tools::UiToolkitExtension::MakePixelPerfectClaimIn(
                picture, {kPictureBox, kPictureBox});
            // Goes through the claim and not straight to onComplete, so landing and destruction
            // share one payment.
            fly(*live, target.get(), [pending] {
                if (RewardFlightClaim* c = pending.get()) c->arrive();
            });
        },
        ItemPackRewardADS::pictureState(&item));
}

// The egg already stands in the player's data, so the early returns below cost the player only the
// animation.
void RewardFlight::addCreatureObject(engine::SceneObject& layer,
                                     const CreatureInstanceSaved& record,
                                     std::optional<engine::Vec3> from) {
    GameManager* game = GameManager::Instance();
    if (game == nullptr) return;
    const std::string kindID = record.id;
    // Unlocking comes before the catalogue and model checks, so the kind counts as unlocked even
    // when nothing can fly.
    if (CreatureInfoSaved* info = game->Database().getCreatureInfo(kindID)) {
        if (!info->IsUnLock()) info->IsUnLock(true);
    }
    const GameDatabase& catalogue = GameDatabase::Instance();
    const BaseItemGame* kind = catalogue.getCreature(kindID);
    if (kind == nullptr) kind = catalogue.getItemInventory(kindID);
    if (kind == nullptr) return;

    engine::Ref<engine::SceneObject> parent(&layer);
    // IDs are copied out because the record may not last until the model loads. A record without a
    // page leaves mapID empty, and with no tab to match the egg shrinks in place.
    const std::string mapID = record.mapParent != nullptr ? record.mapParent->id : std::string();
    // The egg may hatch or be merged away before its model arrives: the flyer looks it up again.
    const std::string instanceID = record.instanceID;
    kind->getModelForState(
        [parent, mapID, instanceID, from](std::shared_ptr<engine::Asset> asset) {
            engine::SceneObject* holder = parent.get();
            auto model = std::dynamic_pointer_cast<engine::TemplateAsset>(asset);
            if (holder == nullptr || model == nullptr) return;
            engine::SceneObject* flyer =
                holder->engine().templates().instantiate(model->templateName(), holder);
            if (flyer == nullptr) return;
            holder->setAsLastSibling();
            flyer->setLayer(holder->layer());
            flyer->setActive(true);
            flyer->setLocalPosition({0.0f, 0.0f, 0.0f});
            if (from) flyer->setWorldPosition(*from);
            if (Creature* look = flyer->getComponentInChildren<Creature>(true)) {
                if (GameManager* manager = GameManager::Instance()) {
                    // Searches the zone chosen at this moment. If the egg is gone or the player
                    // has changed zone, nothing matches and the model flies as its template made
                    // it.
                    for (CreatureInstanceSaved* standing :
                         manager->Database().getAllCreatureInstanceInZone(manager->ZoneChoosed())) {
                        if (standing->instanceID == instanceID) look->setInfo(standing);
                    }
                }
                // A picture in flight, not a creature of a page: it neither walks nor is touched.
                look->setEnabled(false);
            }
            for (engine::Collider* c : flyer->getComponentsInChildren<engine::Collider>(true))
                c->setEnabled(false);
            // The tab is looked up now, not when the model was requested, so the flight follows
            // the strip as it stands. There is no arrival function, because nothing is left to
            // give.
            fly(*flyer, tabOf(holder->engine(), mapID), nullptr);
        },
        "Default");
}

CreatureInstanceSaved* RewardFlight::placeCreature(const CreatureItem& creature) {
    GameManager* game = GameManager::Instance();
    if (game == nullptr) return nullptr;
    const std::string zone = game->ZoneChoosed();
    GameDatabaseInstanced& database = game->Database();
    const ZoneObject* zoneObject = GameDatabase::Instance().getZone(zone);
    const PackageInZone* egg = zoneObject != nullptr ? zoneObject->getPackage("Default") : nullptr;
    ZoneInstanceSaved* zoneRecord = database.worldData.getZone(zone);
    // The page comes from the player's own zone record, matched by the catalogue page's item ID; a
    // zone not in the player's data or a creature without a page leaves it null.
    MapInstanceSaved* page = zoneRecord != nullptr && creature.parentMap != nullptr
                                 ? zoneRecord->getMap(creature.parentMap->itemID)
                                 : nullptr;
    if (egg == nullptr || egg->package == nullptr || page == nullptr) {
        engine::log().error("prize: {} cannot be placed in {}", creature.itemID, zone);
        return nullptr;
    }
    // Reached only after the checks above, so a refused prize uses up no ID. With 41 read, the egg
    // becomes "41" and 42 is stored for the next one.
    const int id = game->GenerateID();
    game->GenerateID(id + 1);
    auto record = std::make_unique<PackageCreatureInstanceSaved>(
        std::to_string(id), egg->package->itemID, creature.itemID);
    // The page has to be set before the record is moved into the database, which then owns it; the
    // pointer returned is for use, not for deleting.
    record->mapParent = page;
    return database.placeCreature(std::move(record), zone);
}

}  // namespace Mub
