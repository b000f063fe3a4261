/*
 * Runs the tab entry of one map: its icon, its full marker and the flight of a newly added
 * creature into it while another map is on screen. The registered builder wires the frame, icon
 * and marker that the methods later read. setInfo binds a map record and draws it; from then on
 * AddCreatureEvent keeps the marker current, heard only while the entry is enabled. A flight
 * begins in the event handler but is launched from a callback that receives the model, so it
 * carries weak links and copied IDs instead of the creature's record.
 */
#include "map/MapItemInstanced.hpp"

#include <memory>
#include <string>

#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/CreatureInstanceSaved.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "data/player/ZoneInstanceSaved.hpp"
#include "engine/assets/BasicAssets.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Collider.hpp"
#include "engine/ui/Sprite.hpp"
#include "map/Creature.hpp"
#include "map/ItemPicture.hpp"
#include "map/MainScene.hpp"
#include "map/MapLayer.hpp"
#include "progression/HUDManager.hpp"
#include "ui/KepaTab.hpp"
#include "ui/WidgetKit.hpp"

namespace Mub {

namespace {

constexpr engine::Vec2 kTabSize{160.0f, 160.0f};
constexpr engine::Vec2 kIconBox{128.0f, 128.0f};

void buildMapItem(engine::SceneObject& root) {
    auto* back = root.addComponent<engine::Sprite>();
    back->setSpriteName("UI/TabOff");
    back->setType(engine::SpriteType::Sliced);
    back->setSize(kTabSize);
    back->setDepth(1);
    root.addComponent<engine::BoxCollider>();
    root.addComponent<engine::Button>();
    auto* tab = root.addComponent<KepaEngine::Tools::KepaTab>();
    tab->normalSprite = "UI/TabOff";
    tab->pressedSprite = "UI/TabOn";
    auto* item = root.addComponent<MapItemInstanced>();
    item->root = engine::Ref<engine::Widget>(back);
    item->icon =
        engine::Ref<engine::Sprite>(&kit::addSprite(root, "Icon", "", {0, 0}, kIconBox, 2));
    engine::Sprite& full = kit::addSprite(root, "Full", "UI/FullSlot", {52, 52}, {72, 72}, 3);
    // Hidden until refreshFull finds a bound map with enough creatures.
    full.gameObject().setActive(false);
    item->notifiFull = engine::Ref<engine::SceneObject>(&full.gameObject());
}

// The map's own parent zone wins; a map without one is taken to be in the chosen zone. Without a
// GameManager the result is empty.
std::string zoneOf(const MapInstanceSaved& map) {
    if (map.zoneParent != nullptr) return map.zoneParent->id;
    GameManager* game = GameManager::Instance();
    return game != nullptr ? game->ZoneChoosed() : std::string();
}

}  // namespace

void registerMapItemTemplate(engine::Engine& engine) {
    // The check lets this be called again for the same engine without adding the template twice.
    if (!engine.templates().has(MapItemInstanced::kTemplate)) {
        engine.templates().add(MapItemInstanced::kTemplate, buildMapItem);
    }
}

void MapItemInstanced::awake() {
    // Fallback for an entry whose frame was not wired by the builder; a link already set is kept.
    if (root.get() == nullptr)
        root = engine::Ref<engine::Widget>(gameObject().getComponent<engine::Widget>());
}

void MapItemInstanced::onEnable() {
    KepaEngine::Tools::KpEventManager::AddListener<AddCreatureEvent>(this);
}

void MapItemInstanced::onDisable() {
    KepaEngine::Tools::KpEventManager::RemoveListener<AddCreatureEvent>(this);
}

// Only ever raises the icon. Built at depth 2 over a frame at 1, it goes to 5 when the frame is
// lifted to 5, and stays at 5 if the frame drops back.
void MapItemInstanced::update() {
    engine::Widget* own = root.get();
    engine::Sprite* picture = icon.get();
    // A list that lifts the entry's depth lifts the frame; the icon keeps up with it.
    if (own != nullptr && picture != nullptr && own->depth() >= picture->depth()) {
        picture->setDepth(own->depth());
    }
}

void MapItemInstanced::setInfo(MapInstanceSaved* const& pInfo) {
    BaseItem::setInfo(pInfo);
    // Comes after the base call because it reads _info, and before the early return so that
    // binding null still updates the marker.
    refreshFull();
    engine::Sprite* picture = icon.get();
    GameManager* game = GameManager::Instance();
    if (pInfo == nullptr || picture == nullptr || game == nullptr) return;
    const MapObject* map = GameDatabase::Instance().getMap(pInfo->id);
    const ZoneInfoSaved* zone = game->Database().getZoneInfo(zoneOf(*pInfo));
    const std::string* leader = zone != nullptr ? zone->leaderOf(pInfo->id) : nullptr;
    if (map == nullptr) return;
    // The zone's leader for this map selects the picture: a leader "X" asks for "IconX", while no
    // zone record or no leader asks for plain "Icon".
    showItemPicture(*picture, *map, "Icon" + (leader != nullptr ? *leader : std::string()),
                    kIconBox);
}

void MapItemInstanced::refreshFull() {
    engine::SceneObject* marker = notifiFull.get();
    if (marker == nullptr) return;
    // The comparison is strict: exactly kFullAbove creatures leave the marker hidden, one more
    // shows it. An entry with no map hides it too.
    marker->setActive(_info != nullptr && static_cast<int>(_info->creatures.size()) > kFullAbove);
}

void MapItemInstanced::OnKpEvent(AddCreatureEvent e) {
    // Only a single creature added by hand to this entry's own map can fly; maps are matched by
    // id, not by pointer.
    if (e.change == 1 && e.manualByHand && e.creature != nullptr && _info != nullptr &&
        e.creature->mapParent != nullptr && e.creature->mapParent->id == _info->id) {
        const MainScene* scene = MainScene::Instance();
        const MapLayer* shown = scene != nullptr ? scene->CurrentLayer() : nullptr;
        const bool onScreen =
            shown != nullptr && shown->info() != nullptr && shown->info()->id == _info->id;
        // With no scene, layer or bound map the creature counts as off screen, so the flight still
        // plays.
        if (!onScreen) flyIn(e.creature);
    }
    // Runs for every event, including removals and other maps' changes, since it simply recounts.
    refreshFull();
}

void MapItemInstanced::flyIn(CreatureInstanceSaved* creature) {
    HUDManager* hud = HUDManager::Instance();
    GameManager* game = GameManager::Instance();
    if (hud == nullptr || game == nullptr) return;
    const GameDatabase& catalogue = GameDatabase::Instance();
    const BaseItemGame* kind = catalogue.getCreature(creature->id);
    if (kind == nullptr) kind = catalogue.findEntry(creature->id);
    if (kind == nullptr) return;
    // Done before the model is requested, so the unlock does not depend on the flight being
    // launched.
    if (CreatureInfoSaved* info = game->Database().getCreatureInfo(creature->id)) {
        info->IsUnLock(true);
    }

    // Weak links: the entry or the HUD may be destroyed before the callback runs, which then does
    // nothing.
    engine::Ref<MapItemInstanced> self(this);
    engine::Ref<engine::SceneObject> parent(&hud->gameObject());
    // The record may be merged away before the model arrives: the flyer keeps its kind only.
    const std::string kindID = creature->id;
    const std::string instanceID = creature->instanceID;
    auto launch = [self, parent, kind, kindID, instanceID](std::shared_ptr<engine::Asset> asset) {
        MapItemInstanced* entry = self.get();
        engine::SceneObject* hudObject = parent.get();
        if (entry == nullptr || hudObject == nullptr) return;
        engine::SceneObject* flyer = nullptr;
        // An asset that is null or not a template leaves flyer null, which leads to the picture
        // branch below.
        if (auto model = std::dynamic_pointer_cast<engine::TemplateAsset>(asset)) {
            flyer = entry->engine().templates().instantiate(model->templateName(), hudObject);
        }
        if (flyer != nullptr) {
            if (Creature* look = flyer->getComponentInChildren<Creature>(true)) {
                GameManager* manager = GameManager::Instance();
                CreatureInstanceSaved* record = nullptr;
                if (manager != nullptr) {
                    // Finds the record afresh by instanceID among the chosen zone's creatures. If
                    // it has gone, setInfo is skipped and the model flies as instantiated.
                    for (CreatureInstanceSaved* standing :
                         manager->Database().getAllCreatureInstanceInZone(manager->ZoneChoosed())) {
                        if (standing->instanceID == instanceID) record = standing;
                    }
                }
                if (record != nullptr) look->setInfo(record);
                // A picture in flight, not a creature of a page: it neither walks nor is touched.
                look->setEnabled(false);
            }
            for (engine::Collider* c : flyer->getComponentsInChildren<engine::Collider>(true))
                c->setEnabled(false);
        } else {
            // Without a model the creature's picture flies instead.
            flyer = hudObject->createChild("FlyIn " + kindID);
            auto* picture = flyer->addComponent<engine::Sprite>();
            picture->setDepth(20);
            // With no picture to show either, the empty flyer is removed at once and no tween
            // starts.
            if (!showItemPicture(*picture, *kind, "Default", {240.0f, 240.0f})) {
                flyer->destroy();
                return;
            }
        }
        flyer->setLocalPosition({0.0f, 0.0f, 0.0f});
        flyer->setLayer(entry->gameObject().layer());
        // Read once at launch: an entry that moves during the flight is not followed.
        const engine::Vec3 target = entry->gameObject().worldPosition();
        engine::Ref<engine::SceneObject> flying(flyer);
        // Two phases of kFlySeconds each: the flyer first grows to scale 2 in place, then shrinks
        // to 0.2 while moving to the entry. The callback comes last and removes it.
        engine::tween::sequence()
            .append(
                engine::tween::scaleTo(*flyer, 2.0f, kFlySeconds).setEase(engine::Ease::OutQuart))
            .append(engine::tween::scaleTo(*flyer, 0.2f, kFlySeconds))
            .join(engine::tween::moveWorldTo(*flyer, target, kFlySeconds))
            .appendCallback([flying] {
                if (engine::SceneObject* done = flying.get()) done->destroy();
            })
            .setTarget(*flyer);
    };
    // Asks for the same "Default" state that the picture branch uses.
    kind->getModelForState(launch, "Default");
}

}  // namespace Mub
