// The driver's commands that play the map page as a player's finger does and read what the
// game shows: page, tap-creature, drag-creature, spawn, zones and dialogs. They find the page,
// its creature objects and the dialogs through the game's own scene objects, and touch them
// only through the input system, so a script meets the same rules as a player.

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Driver.hpp"
#include "GameReport.hpp"
#include "ObjectText.hpp"
#include "core/GameEvents.hpp"
#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "core/Singleton.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/CategoryItem.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "data/player/CreatureInstanceSaved.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "data/player/ZoneInstanceSaved.hpp"
#include "economy/objExtend.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/DragObject.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/Widget.hpp"
#include "map/ChooseZoneLayer.hpp"
#include "map/Creature.hpp"
#include "map/MainScene.hpp"
#include "map/MapLayer.hpp"
#include "ui/UIElement.hpp"

namespace mubdriver {

namespace {

using nlohmann::json;

// How long drag-creature takes unless the script says: a deliberate drag across the page.
constexpr double kDefaultCreatureDragSeconds = 0.5;

// Returns the live T of the running game without making one: the driver only looks, and a
// look must never build a component the game did not.
template <class T>
T* liveSingleton(engine::Engine& engine) {
    // The registered instance comes first; the scene search covers a component that exists but is
    // not registered. Null means that neither was found.
    if (T* held = T::InstanceRaw()) return held;
    return KepaEngine::Tools::findLiveComponent<T>(engine);
}

// Drops the depth, since fingers and page positions are two-dimensional.
engine::Vec2 flat(engine::Vec3 v) {
    return {v.x, v.y};
}

// Where a finger goes to touch a creature: the middle of its picture (the outline that takes
// presses is drawn from it), else the middle of the object's own widget, else its position.
engine::Vec2 touchPointOf(const Mub::Creature& creature) {
    // The centre is the corner plus half the size: a picture at x 100 that is 40 wide is touched
    // at 120.
    if (const engine::Sprite* skin = creature.skin.get()) {
        const engine::Rect r = skin->worldRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    if (const auto* widget = creature.gameObject().getComponent<engine::Widget>()) {
        const engine::Rect r = widget->worldRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    return flat(creature.gameObject().worldPosition());
}

// The page a creature stands on is the MapLayer's local space; pools between them sit at 0.
engine::Vec2 pagePositionOf(const Mub::MapLayer& layer, const engine::SceneObject& object) {
    // Undoes the layer's offset and scale: with the layer at x 100 and scale 2, an object at world
    // x 160 stands at page x 30. Only position and scale enter, so screenPointOfPage must be
    // changed together with this.
    const engine::Vec3 origin = layer.gameObject().worldPosition();
    const engine::Vec3 scale = layer.gameObject().worldScale();
    const engine::Vec3 at = object.worldPosition();
    // A layer scaled to zero would divide by zero, so that axis is read unscaled.
    const float sx = scale.x != 0.0f ? scale.x : 1.0f;
    const float sy = scale.y != 0.0f ? scale.y : 1.0f;
    return {(at.x - origin.x) / sx, (at.y - origin.y) / sy};
}

// The inverse of pagePositionOf: page x 30 on a layer at x 100 with scale 2 gives 160.
// dragCreature uses it to turn the script's page target into a point for the finger.
engine::Vec2 screenPointOfPage(const Mub::MapLayer& layer, engine::Vec2 page) {
    const engine::Vec3 origin = layer.gameObject().worldPosition();
    const engine::Vec3 scale = layer.gameObject().worldScale();
    return {origin.x + page.x * scale.x, origin.y + page.y * scale.y};
}

// Throws when the scene is missing, so callers may use the reference at once. The message names
// the command that brings the scene up.
Mub::MainScene& mainScene(engine::Engine& engine, const Command& command) {
    Mub::MainScene* scene = liveSingleton<Mub::MainScene>(engine);
    if (scene == nullptr)
        throw CommandError(
            fmt::format("{}: the main scene is not up (send \"ready\")", command.name));
    return *scene;
}

// A layer without its map record counts as no page, because page() reads the record's ID without a
// further check. The error for a missing main scene comes first, from mainScene.
Mub::MapLayer& pageOnScreen(engine::Engine& engine, const Command& command) {
    Mub::MapLayer* layer = mainScene(engine, command).CurrentLayer();
    if (layer == nullptr || layer->info() == nullptr)
        throw CommandError(fmt::format("{}: no map page is on screen", command.name));
    return *layer;
}

// For commands that cannot work without the game manager. page() reads the raw instance itself
// instead, as it can answer without one.
Mub::GameManager& gameManager(const Command& command) {
    Mub::GameManager* manager = Mub::GameManager::InstanceRaw();
    if (manager == nullptr)
        throw CommandError(fmt::format("{}: the game manager is not running", command.name));
    return *manager;
}

// Two signs count as held: the creature's own drag component is dragging, or the input system's
// pressed object lies on it. The second also covers a finger that is down but has not begun a
// drag.
bool isHeld(engine::Engine& engine, const Mub::Creature& creature) {
    if (const auto* drag = creature.gameObject().getComponent<engine::DragObject>()) {
        if (drag->isDragging()) return true;
    }
    // The press may have landed on a child of the creature, so the walk goes up from the pressed
    // object until it meets the creature or runs out of parents.
    for (const engine::SceneObject* pressed = engine::InputSystem::of(engine).pressedObject();
         pressed != nullptr; pressed = pressed->parent()) {
        if (pressed == &creature.gameObject()) return true;
    }
    return false;
}

// Describes one creature or egg for page(). The object may have no saved record yet be on the
// page; its instance and kind are then null, its level 0 and its category "unknown", while
// position and touch fields are still filled.
json creatureJson(engine::Engine& engine, const Mub::MapLayer& layer,
                  const Mub::Creature& creature) {
    const Mub::CreatureInstanceSaved* record = creature.info();
    json out{{"instance", record ? json(record->instanceID) : json(nullptr)},
             {"kind", record ? json(record->id) : json(nullptr)},
             {"level", record ? record->level : 0}};
    const Mub::BaseItemGame* entry =
        record ? Mub::GameDatabase::Instance().getItemInventory(record->id) : nullptr;
    // Eggs and creatures get fixed short words that scripts can compare; other categories keep the
    // catalogue's own name. "unknown" means that there is no record or that the catalogue does not
    // have its kind.
    if (entry != nullptr && entry->categoryItem == Mub::CategoryItem::PACKAGE_CREATURE) {
        out["category"] = "egg";
    } else if (entry != nullptr && entry->categoryItem == Mub::CategoryItem::CREATURE) {
        out["category"] = "creature";
    } else {
        out["category"] = entry ? std::string(Mub::categoryName(entry->categoryItem)) : "unknown";
    }
    // A dynamic_cast of a null record gives null, so an object without a record simply has no
    // "inside" field.
    if (const auto* package = dynamic_cast<const Mub::PackageCreatureInstanceSaved*>(record))
        out["inside"] = package->creature;
    out["page"] = vec(pagePositionOf(layer, creature.gameObject()));
    // This is the same point tapCreature presses, so "pressable" answers for the very spot a tap
    // would use.
    const engine::Vec2 touch = touchPointOf(creature);
    out["screen"] = vec(touch);
    out["active"] = creature.gameObject().activeInHierarchy();
    // Whether a finger put down on it now lands on it (not while its collider is off during a
    // birth, nor under a dialog).
    bool pressable = false;
    // objectAt may return a child, so its parents are searched for the creature. If something else
    // lies on top, the walk never meets the creature and the answer stays false.
    for (const engine::SceneObject* hit = engine::InputSystem::of(engine).objectAt(touch);
         hit != nullptr; hit = hit->parent()) {
        if (hit == &creature.gameObject()) pressable = true;
    }
    out["pressable"] = pressable;
    out["held"] = isHeld(engine, creature);
    return out;
}

// Looks only at creatures alive on the given page, so one saved on another page is not found.
// Empty references and objects without a record are skipped. The returned pointer is not owning:
// code that runs frames before using it again must hold a Ref, as dragCreature does.
Mub::Creature* findCreature(const Mub::MapLayer& layer, const std::string& instance) {
    for (const engine::Ref<Mub::Creature>& shown : layer.CreatureAlive()) {
        Mub::Creature* creature = shown.get();
        if (creature != nullptr && creature->info() != nullptr &&
            creature->info()->instanceID == instance)
            return creature;
    }
    return nullptr;
}

// Texts of every active label below `object`, in tree order.
void collectTexts(const engine::SceneObject& object, json& out) {
    // An inactive object ends the descent, so the texts of its whole subtree are left out.
    if (!object.activeInHierarchy()) return;
    if (const auto* label = object.getComponent<engine::Label>()) {
        // Labels with empty text add nothing to the list.
        if (!label->text().empty()) out.push_back(label->text());
    }
    for (const engine::SceneObject* child : object.children())
        collectTexts(*child, out);
}

// The test is for a name beginning with "Box", with case respected: "BoxVip" passes and "MyBox"
// does not. ChooseZoneLayer is a dialog without that prefix and is named outright.
bool isDialogName(const std::string& name) {
    return name.rfind("Box", 0) == 0 || name == "ChooseZoneLayer";
}

// The dialog a UIElement belongs to: itself or the nearest parent named like a dialog.
const engine::SceneObject* dialogRootOf(const engine::SceneObject& element) {
    // The walk starts at the element itself, so the innermost dialog wins when one is nested in
    // another. Null means that the element belongs to no dialog.
    for (const engine::SceneObject* up = &element; up != nullptr; up = up->parent()) {
        if (isDialogName(up->name())) return up;
    }
    return nullptr;
}

// The ribbon title of a standard dialog frame: the first active "Title" label of a "Header".
const engine::Label* titleOf(const engine::SceneObject& object) {
    if (!object.activeInHierarchy()) return nullptr;
    // Both names must match, so a "Title" elsewhere in the dialog is not taken for the ribbon. If
    // the match has no label, the search goes on among its children.
    if (object.name() == "Title" && object.parent() != nullptr &&
        object.parent()->name() == "Header") {
        if (const auto* label = object.getComponent<engine::Label>()) return label;
    }
    // Depth first in child order, returning at the first hit.
    for (const engine::SceneObject* child : object.children()) {
        if (const engine::Label* found = titleOf(*child)) return found;
    }
    return nullptr;
}

}  // namespace

// Reports the page on screen with its creatures and whether the map is changing or showing an
// effect, which a script can check before it touches anything. It runs no frame of its own before
// collecting these values.
json Driver::page(const Command& command) {
    command.expectArgs(0, 0, "");
    engine::Engine& engine = runningEngine(command);
    Mub::MainScene& scene = mainScene(engine, command);
    Mub::MapLayer& layer = pageOnScreen(engine, command);
    json creatures = json::array();
    for (const engine::Ref<Mub::Creature>& shown : layer.CreatureAlive()) {
        // The list can hold references whose creature is gone; they are skipped.
        if (const Mub::Creature* creature = shown.get())
            creatures.push_back(creatureJson(engine, layer, *creature));
    }
    json answer{{"map", layer.info()->id},          {"index", scene.CurrentPageMapLayer()},
                {"pages", scene.MapObjects.size()}, {"changing", scene.ChangingMap()},
                {"effecting", layer.Effecting()},   {"creatures", std::move(creatures)}};
    // Without a game manager the "zone" field is left out and the command still answers.
    if (const Mub::GameManager* manager = Mub::GameManager::InstanceRaw())
        answer["zone"] = manager->ZoneChoosed();
    return clockFields(std::move(answer));
}

// Taps by a real press and release at the creature's touch point. What lies at that point is
// reported, but a dialog covering the creature does not stop the tap: the input goes to whatever
// is there.
json Driver::tapCreature(const Command& command) {
    command.expectArgs(1, 1, "INSTANCE");
    engine::Engine& engine = runningEngine(command);
    Mub::MapLayer& layer = pageOnScreen(engine, command);
    Mub::Creature* creature = findCreature(layer, command.args[0]);
    if (creature == nullptr) {
        throw CommandError(
            fmt::format("tap-creature: no creature or egg \"{}\" on the page", command.args[0]));
    }
    const engine::Vec2 at = touchPointOf(*creature);
    engine::InputSystem& input = engine::InputSystem::of(engine);
    // Read before the press, since the tap can change what lies there. After the frames run,
    // `creature` is not used again, as it may no longer exist.
    json answer = hitFields(engine, at);
    answer["instance"] = command.args[0];
    // Press and release each get a frame of their own, so the game sees the finger down before it
    // sees it lifted.
    input.press(at);
    runFrames(1);
    input.release(at);
    runFrames(1);
    return clockFields(std::move(answer));
}

// Drags a creature so that its own position, not the finger, lands on page point X Y. Arguments
// are read and checked before the finger goes down, so a bad number cannot leave a press behind.
json Driver::dragCreature(const Command& command) {
    command.expectArgs(3, 4, "INSTANCE X Y [SECONDS]");
    engine::Engine& engine = runningEngine(command);
    Mub::MapLayer& layer = pageOnScreen(engine, command);
    const engine::Vec2 target{readCoordinate(command, command.args[1]),
                              readCoordinate(command, command.args[2])};
    const double seconds = command.args.size() > 3 ? readSeconds(command, command.args[3])
                                                   : kDefaultCreatureDragSeconds;
    if (seconds > 60.0) throw CommandError("drag-creature: at most 60 seconds");
    Mub::Creature* creature = findCreature(layer, command.args[0]);
    if (creature == nullptr) {
        throw CommandError(
            fmt::format("drag-creature: no creature or egg \"{}\" on the page", command.args[0]));
    }
    // The finger holds the creature where it touched it, so it is lifted that far from the
    // target for the object itself to land on it.
    const engine::Ref<Mub::Creature> held(creature);
    const engine::Vec2 from = touchPointOf(*creature);
    // The finger's offset from the object's position, added again at the target: an object at x
    // 100 touched at 110 has grip 10, so for a target at screen x 160 the finger goes to 170.
    const engine::Vec2 grip = from - flat(creature->gameObject().worldPosition());
    const engine::Vec2 to = screenPointOfPage(layer, target) + grip;

    json answer{{"instance", command.args[0]}};
    // The finger is still down when this returns; the release below ends the drag.
    const std::int64_t steps = pressAndMove(engine, from, to, seconds, answer);
    // Where it is let go, read before the release frame lets a merge slide it away; null when
    // it left the page while held.
    answer["ended"] = nullptr;
    // The move ran frames, in which the page may have changed, so the scene and its current layer
    // are looked up afresh instead of reusing `layer`.
    if (Mub::MainScene* scene = liveSingleton<Mub::MainScene>(engine)) {
        Mub::MapLayer* now = scene->CurrentLayer();
        // Three things must hold: the reference is still alive, a page is on screen, and that page
        // shows this same object under the instance ID. Otherwise "ended" stays null.
        if (held && now != nullptr && findCreature(*now, command.args[0]) == held.get()) {
            answer["ended"] = json{{"page", vec(pagePositionOf(*now, held->gameObject()))},
                                   {"screen", vec(touchPointOf(*held))}};
        }
    }
    // Released even when the creature is gone, so that no press is left over for the next command.
    engine::InputSystem::of(engine).release(to);
    runFrames(1);
    answer["to"] = vec(to);
    answer["frames"] = steps + 2;
    return clockFields(std::move(answer));
}

// Puts a new creature into the chosen zone without an egg. All checks on kind, page and free slots
// come before the first change, so a refused command up to there leaves the save as it was.
json Driver::spawn(const Command& command) {
    command.expectArgs(1, 2, "KIND [MAP]");
    runningEngine(command);
    Mub::GameManager& manager = gameManager(command);
    const std::string& kind = command.args[0];
    const auto* creature = dynamic_cast<const Mub::CreatureItem*>(
        Mub::GameDatabase::Instance().getItemInventory(kind));
    // An unknown kind gives null, and the category must match as well, since the type of the entry
    // alone does not prove it is a plain creature.
    if (creature == nullptr || creature->categoryItem != Mub::CategoryItem::CREATURE)
        throw CommandError(fmt::format("spawn: the catalogue has no creature kind \"{}\"", kind));
    std::string mapID;
    // A map named in the command wins over the creature's own parent map, so a kind can be placed
    // on another page.
    if (command.args.size() > 1) {
        mapID = command.args[1];
    } else if (creature->parentMap != nullptr) {
        mapID = creature->parentMap->itemID;
    } else {
        throw CommandError(fmt::format("spawn: \"{}\" lives on no map; name one", kind));
    }
    Mub::GameDatabaseInstanced& database = manager.Database();
    const std::string zone = manager.ZoneChoosed();
    Mub::ZoneInstanceSaved* zoneRecord = database.worldData.getZone(zone);
    // The page must already be in the zone's saved record; the command does not create one.
    Mub::MapInstanceSaved* page = zoneRecord ? zoneRecord->getMap(mapID) : nullptr;
    if (page == nullptr)
        throw CommandError(fmt::format("spawn: {} has no page \"{}\"", zone, mapID));
    const Mub::BaseItemGame* mapEntry = Mub::GameDatabase::Instance().getItemInventory(mapID);
    const auto* map = dynamic_cast<const Mub::MapObject*>(mapEntry);
    // The limit comes from the catalogue's map entry, or is 16 when that entry is not a MapObject.
    // With a limit of 16, a page of 15 takes one more and a page of 16 is refused.
    const int limit = map != nullptr ? map->limitSlot : 16;
    if (static_cast<int>(page->creatures.size()) >= limit)
        throw CommandError(fmt::format("spawn: page \"{}\" is full ({} of {})", mapID,
                                       page->creatures.size(), limit));

    // As a hatching egg makes its creature: the next instance ID, the world record, then the
    // event on which the page on screen builds the object with its birth animation.
    const int id = manager.GenerateID();
    // Hands back the following number so the next creature gets another ID: with id 41 this one
    // becomes "41" and 42 is passed on. This happens before addCreature, so a refusal there still
    // uses up the number.
    manager.GenerateID(id + 1);
    auto instance = std::make_unique<Mub::CreatureInstanceSaved>(std::to_string(id), kind);
    instance->mapParent = page;
    // Taken before the move below, which leaves `instance` empty; the event still needs to point
    // at the record.
    Mub::CreatureInstanceSaved* placed = instance.get();
    // A null result means that the record was not taken. Throwing here keeps the event from
    // pointing at a creature the world does not have.
    if (database.worldData.addCreature(std::move(instance), zone) == nullptr)
        throw CommandError(fmt::format("spawn: {} could not take \"{}\"", mapID, kind));
    Mub::AddCreatureEvent added;
    added.creature = placed;
    added.zoneid = zone;
    added.manualByHand = false;
    added.change = 1;
    KepaEngine::Tools::KpEventManager::TriggerEvent(added);
    // Run after the record is in the world, so that the zone's unlock state is worked out with the
    // new creature counted.
    database.calculateCurrentUnlock(zone);
    runFrames(1);
    return clockFields(
        json{{"instance", std::to_string(id)}, {"kind", kind}, {"map", mapID}, {"zone", zone}});
}

// Walks the catalogue's zones and not the saved ones, so a zone the player has no record of is
// listed too: unlocked is false, curentUnlock null and its leaders null.
json Driver::zones(const Command& command) {
    command.expectArgs(0, 0, "");
    runningEngine(command);
    Mub::GameManager& manager = gameManager(command);
    Mub::GameDatabaseInstanced& database = manager.Database();
    const std::string chosen = manager.ZoneChoosed();
    json list = json::array();
    for (const Mub::ZoneObject* zone : Mub::GameDatabase::Instance().ZoneCollection) {
        if (zone == nullptr) continue;
        const Mub::ZoneInfoSaved* info = database.getZoneInfo(zone->itemID);
        json pages = json::array();
        for (const auto& map : database.getAllMapInZone(zone->itemID)) {
            if (!map) continue;
            // Two things may be missing, the zone's info and a leader for this map; either gives
            // null.
            const std::string* leader = info ? info->leaderOf(map->id) : nullptr;
            pages.push_back(json{{"map", map->id},
                                 {"leader", leader ? json(*leader) : json(nullptr)},
                                 {"creatures", map->creatures.size()}});
        }
        list.push_back(
            json{{"id", zone->itemID},
                 {"unlocked", info != nullptr && info->IsUnLock()},
                 {"chosen", zone->itemID == chosen},
                 {"price", KepaEngine::Tools::objExtend::clearDot(zone->moneyToUnlock)},
                 {"priceDisplay", KepaEngine::Tools::objExtend::ToKMBTA(zone->moneyToUnlock)},
                 {"factorTap", zone->factorTap},
                 {"curentUnlock", info ? json(info->CurentUnlock()) : json(nullptr)},
                 {"pages", std::move(pages)}});
    }
    return clockFields(json{{"zones", std::move(list)}});
}

// Finds dialogs through their UIElements, climbs to each dialog's root and reports every root
// once, with its fade, title and texts.
json Driver::dialogs(const Command& command) {
    command.expectArgs(0, 0, "");
    engine::Engine& engine = runningEngine(command);
    json open = json::array();
    std::vector<const engine::SceneObject*> seen;
    // Both scenes are searched, since a dialog may live in the persistent one and not in the
    // active one.
    for (engine::Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
        for (const engine::SceneObject* root : scene->roots()) {
            for (auto* element :
                 root->getComponentsInChildren<KepaEngine::Tools::UIElement>(false)) {
                const engine::SceneObject* dialog = dialogRootOf(element->gameObject());
                if (dialog == nullptr || !dialog->activeInHierarchy()) continue;
                // One dialog can hold several UIElements; the first one found makes the entry and
                // the others are skipped.
                if (std::find(seen.begin(), seen.end(), dialog) != seen.end()) continue;
                seen.push_back(dialog);
                json entry{{"name", dialog->name()}, {"path", pathOf(*dialog)}};
                // The panel that fades is the dialog's own or its element's.
                const engine::Panel* panel = dialog->getComponent<engine::Panel>();
                // The dialog's own panel comes first. If neither object has one, "alpha" is left
                // out, as "title" is for a dialog without a ribbon.
                if (panel == nullptr) panel = element->gameObject().getComponent<engine::Panel>();
                if (panel != nullptr) entry["alpha"] = panel->finalAlpha();
                if (const engine::Label* title = titleOf(*dialog)) entry["title"] = title->text();
                json texts = json::array();
                collectTexts(*dialog, texts);
                entry["texts"] = std::move(texts);
                open.push_back(std::move(entry));
            }
        }
    }
    return clockFields(json{{"dialogs", std::move(open)}});
}

}  // namespace mubdriver
