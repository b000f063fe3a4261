#pragma once

// A running game with one map page on screen: the page layer built as the gameplay screen
// builds it, showing "Map1_1" of the chosen zone, the guide finished, and the input system
// ready for fingers. Helpers stand creatures on the page at given places and tap them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/catalogue/CreatureItem.hpp"
#include "data/player/CreatureInstanceSaved.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "data/player/ZoneInstanceSaved.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Panel.hpp"
#include "map/Creature.hpp"
#include "map/MainScene.hpp"
#include "map/MapLayer.hpp"
#include "map/MapTemplates.hpp"
#include "support/RunningGame.hpp"

namespace mubtest {

class MapPageFixture : public RunningGame {
  protected:
    void SetUp() override {
        Mub::registerMapTemplates(engine());
        game().GuideIndex(6);
        zone = game().ZoneChoosed();
        // The first-visit egg rule has its own test; elsewhere it would drop eggs in.
        Mub::GameManager::saveSetting("First" + zone, false);
        ui = engine().activeScene().createObject("UI");
        ui->addComponent<engine::Panel>()->setDepth(0);
        layer = Mub::buildMapLayer(*ui, "Page", 10);
        layer->show();
        showMap("Map1_1");
    }

    Mub::MapInstanceSaved* mapRecord(const std::string& id) {
        Mub::ZoneInstanceSaved* world = database().worldData.getZone(zone);
        return world != nullptr ? world->getMap(id) : nullptr;
    }
    void showMap(const std::string& id) {
        Mub::MapInstanceSaved* map = mapRecord(id);
        ASSERT_NE(map, nullptr) << id;
        layer->setInfo(map);
        frame();
    }
    Mub::ZoneInfoSaved& zoneInfo() { return *database().getZoneInfo(zone); }

    // Adds a gameplay screen controller without pages of its own, for what the page leaves
    // with the screen (the map shown, the kind hatched last).
    Mub::MainScene& screen() {
        if (screen_ == nullptr) {
            screen_ =
                engine().activeScene().createObject("MainScene")->addComponent<Mub::MainScene>();
        }
        return *screen_;
    }

    // Runs frames for `seconds` of game time.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame)
            frame();
    }

    // Returns the object showing `record`, or nullptr.
    Mub::Creature* objectOf(const Mub::CreatureInstanceSaved* record) {
        for (const auto& c : layer->CreatureAlive()) {
            if (c && c->info() == record) return c.get();
        }
        return nullptr;
    }
    // Stands a creature of `kind` on the shown page at `at` (page units) and returns its object.
    Mub::Creature* put(const std::string& kind, engine::Vec2 at, int level = 1) {
        Mub::CreatureInstanceSaved* record = place(kind, level);
        if (record == nullptr) return nullptr;
        if (record->mapParent != layer->info()) {
            // Another page's kind: moved onto the shown page, as a purchase there would.
            auto own = record->mapParent->removeCreature(record);
            record = layer->info()->append(std::move(own));
        }
        Mub::Creature* made = show(record);
        EXPECT_NE(made, nullptr) << kind;
        if (made != nullptr) made->gameObject().setLocalPosition(engine::Vec3(at));
        return made;
    }
    // Puts `record` on the page and returns its object once it stands there (a new object
    // waits for its model to load), or nullptr after half a second.
    Mub::Creature* show(Mub::CreatureInstanceSaved* record, bool anim = false) {
        auto made = std::make_shared<Mub::Creature*>(nullptr);
        layer->addCreatureObject(record, anim, [made](Mub::Creature* c) { *made = c; });
        for (int i = 0; i < 30 && *made == nullptr; ++i)
            frame();
        return *made;
    }
    // Lifts a finger from the creature as a tap would (press, then release).
    void tap(Mub::Creature& creature) {
        creature.OnPress(true);
        creature.OnPress(false);
    }
    // Counts the records of `kind` on the page `map` (the shown one by default).
    int count(const std::string& kind, const Mub::MapInstanceSaved* map = nullptr) {
        return (map != nullptr ? map : layer->info())->creatureCount(kind);
    }
    // Returns the first kind of the catalogue that evolves no further.
    const Mub::CreatureItem* finalKind() {
        for (const Mub::CreatureItem* kind : catalogue().CreatureCollection) {
            if (kind->categoryItem == Mub::CategoryItem::CREATURE && kind->creatureChilds.empty())
                return kind;
        }
        return nullptr;
    }

    std::string zone;
    engine::SceneObject* ui = nullptr;
    Mub::MapLayer* layer = nullptr;

  private:
    Mub::MainScene* screen_ = nullptr;
};

}  // namespace mubtest
