#pragma once

// A running game with the HUD built under a UI root, "Main" ready and one frame played, so
// the HUD's deferred hooks have run.
// Usage: class MyTest : public HudFixture {}; ... hud().checkEvolutionPack();

#include <string>

#include "core/GameManager.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Panel.hpp"
#include "progression/HUDManager.hpp"
#include "support/RunningGame.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace mubtest {

class HudFixture : public RunningGame {
  protected:
    HudFixture() {
        Mub::GameManager::addDirtyState("Main");
        Mub::GameManager::removeDirtyState("Main");
        ui_ = engine().activeScene().createObject("UI");
        ui_->addComponent<engine::Panel>();
        hud_ = Mub::buildHud(*ui_);
        frame();
    }

    Mub::HUDManager& hud() { return *hud_; }
    engine::SceneObject& ui() { return *ui_; }

    // Files a timer of `seconds` in the player's database, counting from now.
    Mub::TimeCounterInfo& file(const std::string& id, double seconds, double counted = 0) {
        Mub::TimeCounterInfo timer(id, seconds);
        timer.counterTime = counted;
        return database().addTime(timer);
    }
    // Sets the counted time of `timer` as the timer service does, raising its TimeEvent.
    void count(Mub::TimeCounterInfo& timer, double seconds) {
        const auto held = database().timeCollection.share(&timer);
        ASSERT_NE(held, nullptr);
        held->CounterTime(seconds);
    }

  private:
    engine::SceneObject* ui_ = nullptr;
    Mub::HUDManager* hud_ = nullptr;
};

}  // namespace mubtest
