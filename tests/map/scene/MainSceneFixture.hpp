#pragma once

// A running game with the map part of the gameplay screen built under a UI root and "Main"
// ready, plus a finger that drags across the page background.
// Usage: class MyTest : public MainSceneFixture {}; ... openPages(3); settle(); dragBy(-600);

#include <filesystem>
#include <string>
#include <vector>

#include "core/GameManager.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/l10n/Localization.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Panel.hpp"
#include "map/MainScene.hpp"
#include "map/MapLayer.hpp"
#include "support/RunningGame.hpp"

namespace mubtest {

class MainSceneFixture : public RunningGame {
  protected:
    // Where drags begin: on the page background, clear of the tab strip.
    static constexpr engine::Vec2 kGrab{0.0f, -200.0f};

    MainSceneFixture() {
        auto& strings = engine().extension<engine::Localization>();
        strings.setStringsDir(std::filesystem::path(MUB_SOURCE_DIR) / "content" / "strings");
        strings.setLanguage("en");
        Mub::GameManager::addDirtyState("Main");
        Mub::GameManager::removeDirtyState("Main");
        ui_ = engine().activeScene().createObject("UI");
        ui_->addComponent<engine::Panel>();
    }

    // Builds the screen and lets its start-up run.
    Mub::MainScene& build() {
        scene_ = Mub::buildMainScene(*ui_);
        settle();
        return *scene_;
    }

    // Opens the first `count` pages of the chosen zone (each with its first leader).
    void openPages(int count) {
        static const std::vector<std::pair<std::string, std::string>> kEras = {{"Map1_1", "Mub1"},
                                                                               {"Map1_2", "Mub7"},
                                                                               {"Map1_3", "Mub13"},
                                                                               {"Map1_4", "Mub19"},
                                                                               {"Map1_5", "Mub25"}};
        Mub::ZoneInfoSaved* zone = database().getZoneInfo(game().ZoneChoosed());
        ASSERT_NE(zone, nullptr);
        for (int i = 0; i < count; ++i)
            zone->addLeader(kEras[static_cast<std::size_t>(i)].first,
                            kEras[static_cast<std::size_t>(i)].second);
    }

    // Plays `frames` frames (a second by default), long enough for any page slide to end.
    void settle(int frames = 60) {
        for (int i = 0; i < frames; ++i)
            frame();
    }

    engine::InputSystem& input() { return engine::InputSystem::of(engine()); }

    // Puts the finger down on the background and moves it `dx` units in a few steps,
    // without lifting it.
    void pressAndMove(float dx) {
        input().press(kGrab);
        frame();
        for (int i = 1; i <= 4; ++i) {
            input().move(kGrab + engine::Vec2{dx * static_cast<float>(i) / 4.0f, 0.0f});
            frame();
        }
    }
    // Lifts the finger where it is.
    void lift(float dx) {
        input().release(kGrab + engine::Vec2{dx, 0.0f});
        frame();
    }
    // A whole drag of `dx` units, then the release animation played out.
    void dragBy(float dx) {
        pressAndMove(dx);
        lift(dx);
        settle();
    }

    Mub::MainScene& scene() { return *scene_; }
    engine::SceneObject& ui() { return *ui_; }
    Mub::MapLayer& layer(int index) { return *scene_->mapPool[static_cast<std::size_t>(index)]; }
    Mub::MapLayer& other() { return *scene_->AnotherLayer(); }

  private:
    engine::SceneObject* ui_ = nullptr;
    Mub::MainScene* scene_ = nullptr;
};

}  // namespace mubtest
