// Where creatures and eggs stand on the gameplay screen. Every point a page may send them to
// (the corners and edges of its walking area: eggs drop there, creatures wander there, a drop
// out of it is brought back) keeps the whole picture clear of the counters at the top and the
// round buttons and map tabs at the bottom, so a finger reaches it; an egg is drawn no larger
// than the creature it holds; the treasure stays in front of an egg that lands on it. The
// picture with creatures in the four corners is compared with its golden.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/OutlineCollider.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/Widget.hpp"
#include "map/Creature.hpp"
#include "map/MainScene.hpp"
#include "map/MapLayer.hpp"
#include "scenes/MainSceneBuilder.hpp"
#include "support/RunningGame.hpp"
#include "support/Screenshot.hpp"
#include "support/ScreenshotStage.hpp"

namespace {

bool pictureOverlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

std::string pathTo(const engine::SceneObject& object) {
    std::string path = object.name();
    for (const engine::SceneObject* up = object.parent(); up != nullptr; up = up->parent())
        path = up->name() + "/" + path;
    return path;
}

engine::Vec2 centreOf(const engine::Rect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

class PageReachTest : public mubtest::RunningGame {
  protected:
    PageReachTest() { Mub::MainSceneBuilder::registerWith(engine()); }

    void build() {
        // Past the first-play guide, whose fixed drop points belong to its own pictures.
        game().GuideIndex(6);
        Mub::GameManager::addDirtyState("Main");
        Mub::GameManager::removeDirtyState("Main");
        Mub::MainSceneBuilder::build(engine().activeScene());
        frames(90);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    Mub::MapLayer& page() { return *Mub::MainScene::InstanceRaw()->CurrentLayer(); }
    Mub::CreatureInstanceSaved* placeEgg(const std::string& egg, const std::string& inside) {
        static int next = 900;
        auto made = std::make_unique<Mub::PackageCreatureInstanceSaved>(std::to_string(next++), egg,
                                                                        inside);
        Mub::CreatureInstanceSaved* record = made.get();
        if (database().worldData.addCreature(std::move(made), "Zone1") == nullptr) return nullptr;
        return record;
    }
    Mub::Creature* shown(const Mub::CreatureInstanceSaved* record) {
        for (const auto& c : page().CreatureAlive()) {
            if (c && c->info() == record) return c.get();
        }
        return nullptr;
    }
    // The walking area's corners, edge middles and centre, in page units.
    std::vector<engine::Vec3> walkPoints() {
        const engine::Rect r = page().mainZone->localRect();
        const engine::Vec3 o = page().mainZone->gameObject().localPosition();
        std::vector<engine::Vec3> points;
        for (float fx : {0.0f, 0.5f, 1.0f}) {
            for (float fy : {0.0f, 0.5f, 1.0f})
                points.push_back({o.x + r.x + r.width * fx, o.y + r.y + r.height * fy, 0.0f});
        }
        return points;
    }
    // What the HUD draws over the page at the top and the bottom, each active widget's rect.
    std::vector<std::pair<std::string, engine::Rect>> hudBands() {
        std::vector<std::pair<std::string, engine::Rect>> bands;
        const char* parts[] = {"UI/HUD/InGameHud/TopBar",        "UI/HUD/InGameHud/Income",
                               "UI/HUD/InGameHud/MergeProgress", "UI/HUD/InGameHud/NextEgg",
                               "UI/HUD/InGameHud/BottomBar",     "UI/Settings",
                               "UI/MainScene/ChooseMapLayer"};
        for (const char* part : parts) {
            engine::SceneObject* root = engine().find(part);
            if (root == nullptr) continue;
            for (const engine::Widget* w : root->getComponentsInChildren<engine::Widget>()) {
                if (w->gameObject().activeInHierarchy() && w->size() != engine::Vec2{})
                    bands.emplace_back(w->gameObject().name(), w->worldRect());
            }
        }
        return bands;
    }

    // The buttons and offer icons shown down the sides of the HUD (their pictures, which take
    // the finger; captions are drawn over the page but take nothing).
    std::vector<std::pair<std::string, engine::Rect>> sideButtons() {
        std::vector<std::pair<std::string, engine::Rect>> buttons;
        for (const char* column :
             {"UI/HUD/InGameHud/RightColumn", "UI/HUD/InGameHud/TimedOffers"}) {
            engine::SceneObject* root = engine().find(column);
            if (root == nullptr) continue;
            for (const engine::SceneObject* button : root->children()) {
                const auto* picture = button->getComponent<engine::Widget>();
                if (button->activeInHierarchy() && picture != nullptr)
                    buttons.emplace_back(button->name(), picture->worldRect());
            }
        }
        return buttons;
    }
    // The box round the creature's opaque outline, in world units.
    static engine::Rect bodyOf(const Mub::Creature& creature) {
        const auto* outline = creature.gameObject().getComponent<engine::OutlineCollider>();
        const engine::Vec3 at = creature.gameObject().worldPosition();
        if (outline == nullptr || outline->points().empty()) return {at.x, at.y, 0.0f, 0.0f};
        engine::Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
        for (const engine::Vec2& p : outline->points()) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
        return {at.x + low.x, at.y + low.y, high.x - low.x, high.y - low.y};
    }

    mubtest::ScreenshotStage screen_{engine()};
};

TEST_F(PageReachTest, EveryPointOfTheWalkingAreaLeavesThePictureInReach) {
    Mub::CreatureInstanceSaved* creature = place("Mub6");
    Mub::CreatureInstanceSaved* egg = placeEgg("EggZone1", "Mub1");
    build();
    const auto bands = hudBands();
    ASSERT_FALSE(bands.empty());
    engine::InputSystem& input = engine::InputSystem::of(engine());
    for (const Mub::CreatureInstanceSaved* record : {creature, egg}) {
        Mub::Creature* object = shown(record);
        ASSERT_NE(object, nullptr) << record->id;
        engine::tween::manager().killTarget(object->gameObject());
        for (const engine::Vec3& at : walkPoints()) {
            object->gameObject().setLocalPosition(at);
            const engine::Rect picture = object->skin->worldRect();
            SCOPED_TRACE(record->id + " at " + std::to_string(at.x) + ", " + std::to_string(at.y));
            for (const auto& [name, rect] : bands)
                EXPECT_FALSE(pictureOverlaps(picture, rect)) << "under " << name;
            // The buttons down the sides: the body stays clear of them (the picture's clear
            // margin may pass under).
            const engine::Rect body = bodyOf(*object);
            for (const auto& [name, rect] : sideButtons())
                EXPECT_FALSE(pictureOverlaps(body, rect)) << "under " << name;
            const engine::SceneObject* hit = input.objectAt(centreOf(picture));
            EXPECT_EQ(hit, &object->gameObject()) << (hit ? pathTo(*hit) : "nothing");
        }
        // Out of the way of the next one, between the points it visited.
        object->gameObject().setLocalPosition({-200.0f, -200.0f, 0.0f});
    }
}

TEST_F(PageReachTest, ACreatureDroppedOnTheMapTabsComesBackWithinReach) {
    Mub::CreatureInstanceSaved* record = place("Mub2");
    build();
    Mub::Creature* creature = shown(record);
    ASSERT_NE(creature, nullptr);
    engine::tween::manager().killTarget(creature->gameObject());
    creature->gameObject().setLocalPosition({0.0f, 0.0f, 0.0f});
    frames(1);
    engine::InputSystem& input = engine::InputSystem::of(engine());
    const engine::Vec2 from = centreOf(creature->skin->worldRect());
    const engine::Vec2 to{from.x + 300.0f, -860.0f};
    input.press(from);
    frame();
    for (int i = 1; i <= 20; ++i) {
        const float t = static_cast<float>(i) / 20.0f;
        input.move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        frame();
    }
    input.release(to);
    frames(2);
    const engine::Rect picture = creature->skin->worldRect();
    for (const auto& [name, rect] : hudBands())
        EXPECT_FALSE(pictureOverlaps(picture, rect)) << "under " << name;
    EXPECT_EQ(input.objectAt(centreOf(picture)), &creature->gameObject());
}

TEST_F(PageReachTest, AnEggIsDrawnNoLargerThanTheCreatureItHolds) {
    std::vector<std::pair<Mub::CreatureInstanceSaved*, Mub::CreatureInstanceSaved*>> pairs;
    for (int zone = 1; zone <= 6; ++zone)
        pairs.emplace_back(placeEgg("EggZone" + std::to_string(zone), "Mub1"), nullptr);
    Mub::CreatureInstanceSaved* kind = place("Mub1");
    build();
    auto drawn = [this](const Mub::CreatureInstanceSaved* record) {
        Mub::Creature* object = shown(record);
        EXPECT_NE(object, nullptr);
        const auto* outline = object != nullptr
                                  ? object->gameObject().getComponent<engine::OutlineCollider>()
                                  : nullptr;
        EXPECT_NE(outline, nullptr) << "the picture's outline takes the finger";
        engine::Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
        if (outline != nullptr) {
            for (const engine::Vec2& p : outline->points()) {
                low = {std::min(low.x, p.x), std::min(low.y, p.y)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y)};
            }
        }
        return engine::Vec2{high.x - low.x, high.y - low.y};
    };
    const engine::Vec2 creature = drawn(kind);
    for (const auto& [egg, unused] : pairs) {
        const engine::Vec2 size = drawn(egg);
        EXPECT_LE(size.x, creature.x) << egg->id;
        EXPECT_LE(size.y, creature.y) << egg->id;
    }
}

TEST_F(PageReachTest, TheTreasureStaysInFrontOfAnEggThatLandsOnIt) {
    Mub::CreatureInstanceSaved* egg = placeEgg("EggZone1", "Mub1");
    database().getZoneInfo("Zone1")->CurentUnlock("Mub8");
    build();
    Mub::MainScene& scene = *Mub::MainScene::InstanceRaw();
    scene.showBoxTreasure();
    frames(75);
    ASSERT_TRUE(scene.TreasureShown());
    engine::SceneObject& treasure = *scene.boxTreasure;
    Mub::Creature* object = shown(egg);
    ASSERT_NE(object, nullptr);
    const engine::Vec3 spot = treasure.worldPosition();
    object->gameObject().setLocalPosition(spot);
    page().BringForward(object->gameObject());
    frames(1);
    const engine::Vec2 at{spot.x, spot.y};
    EXPECT_EQ(engine::InputSystem::of(engine()).objectAt(at), &treasure);
    // And no new egg or wander aims at it while it shows.
    const auto* widget = treasure.getComponent<engine::Widget>();
    ASSERT_NE(widget, nullptr);
    const engine::Rect box = widget->worldRect();
    // No HUD button covers any part of it.
    const float inset = 30.0f;
    for (const engine::Vec2 corner :
         {engine::Vec2{box.x + inset, box.y + inset},
          engine::Vec2{box.x + box.width - inset, box.y + inset},
          engine::Vec2{box.x + inset, box.y + box.height - inset},
          engine::Vec2{box.x + box.width - inset, box.y + box.height - inset}}) {
        EXPECT_EQ(engine::InputSystem::of(engine()).objectAt(corner), &treasure)
            << corner.x << ", " << corner.y;
    }
    for (int i = 0; i < 300; ++i) {
        const engine::Vec3 p = page().randomPosition();
        EXPECT_FALSE(p.x > box.x && p.x < box.x + box.width && p.y > box.y &&
                     p.y < box.y + box.height)
            << p.x << ", " << p.y;
    }
}

TEST_F(PageReachTest, CreaturesInTheCornersOfTheWalkingArea) {
    for (const char* kind : {"Mub1", "Mub2", "Mub3", "Mub4"})
        place(kind);
    Mub::CreatureInstanceSaved* egg = placeEgg("EggZone1", "Mub1");
    Mub::CreatureInstanceSaved* beside = place("Mub1");
    build();
    const std::vector<engine::Vec3> points = walkPoints();
    // Corners: the first, third, seventh and ninth points.
    const engine::Vec3 corners[] = {points[0], points[2], points[6], points[8]};
    std::size_t next = 0;
    for (const auto& c : page().CreatureAlive()) {
        engine::tween::manager().killTarget(c->gameObject());
        if (c->info() == egg) {
            c->gameObject().setLocalPosition({-110.0f, 0.0f, 0.0f});
        } else if (c->info() == beside) {
            c->gameObject().setLocalPosition({110.0f, 0.0f, 0.0f});
        } else if (next < std::size(corners)) {
            c->gameObject().setLocalPosition(corners[next++]);
        }
    }
    frames(1);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/page_reach.png"));
}

}  // namespace
