#pragma once

// A running game with the timer service counting, the English strings and the shipped
// pictures, the reward dialog and the mission dialog built under one UI root, advertisements
// that load at once and end by themselves (watched unless a test says otherwise), and a first
// page that earns. Usage: class MyTest : public MissionFixture {}; ... open(); startRow(0);

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "core/GameManager.hpp"
#include "data/catalogue/ItemMissionObject.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/l10n/Localization.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/services/HouseAdPlayer.hpp"
#include "engine/ui/Panel.hpp"
#include "missions/BoxManagerMission.hpp"
#include "missions/ItemMission.hpp"
#include "missions/LayerContainerMision.hpp"
#include "missions/MissionDialogs.hpp"
#include "missions/MissionRules.hpp"
#include "rewards/BoxReward.hpp"
#include "rewards/RewardDialogs.hpp"
#include "scenes/GameStartup.hpp"
#include "support/RunningGame.hpp"
#include "support/ScreenshotStage.hpp"
#include "timers/TimeCounter.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "ui/UIElement.hpp"

namespace mubtest {

class MissionFixture : public RunningGame {
  protected:
    MissionFixture() {
        useShippedContent(engine());

        counter_ =
            engine().activeScene().createObject("TimeCounter")->addComponent<Mub::TimeCounter>();
        for (int i = 0; i < 4; ++i)
            place("Mub3");
        engine::SceneObject* ui = engine().activeScene().createObject("UI");
        ui->addComponent<engine::Panel>();
        ads().setLoadSeconds(0);
        ads().setLoaded(true);
        ads().setAutoOutcome(true);
        Mub::buildRewardDialogs(*ui);
        box_ = Mub::buildMissionDialogs(*ui);
        // The refused net time settles the clock and frees "Main".
        frames(3);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    engine::HouseAdPlayer& ads() { return engine::HouseAdPlayer::of(engine()); }
    Mub::BoxManagerMission& box() { return *box_; }
    Mub::ItemMission& running() { return *box_->running; }
    Mub::LayerContainerMision& list() {
        return *box_->layerContainer->gameObject().getComponent<Mub::LayerContainerMision>();
    }
    const Mub::ItemMissionObject& mission(const std::string& id) {
        for (const Mub::ItemMissionObject* m : catalogue().missionContainer) {
            if (m->itemID == id) return *m;
        }
        ADD_FAILURE() << "no mission " << id;
        return *catalogue().missionContainer.front();
    }
    Mub::TimeCounterInfo* timerOf(const std::string& id) {
        return database().getTime(Mub::MissionRules::timerID(mission(id)));
    }
    // Opens the dialog and lets its layers settle.
    void open() {
        box_->show();
        frames(2);
    }
    // Starts mission `id` through its row of the list, as the player does.
    void startFromList(const std::string& id) {
        box_->showList();
        frames(2);
        for (Mub::ItemMission* row : list().getActiveItems()) {
            if (row->_info != nullptr && row->_info->itemID == id) row->onExecuteFirst();
        }
        frames(2);
    }
    // Moves the running mission's clock so that `left` seconds remain, counted at once.
    void leave(const std::string& id, double left) {
        Mub::TimeCounterInfo* timer = timerOf(id);
        ASSERT_NE(timer, nullptr);
        timer->firstTimeAdd = Mub::TimeCounter::CounterValue() - (timer->destinyIfHave - left);
        frames(1);
    }
    static bool shown(const engine::Ref<KepaEngine::Tools::UIElement>& layer) {
        return layer && layer->gameObject().activeSelf();
    }
    static bool shown(const engine::Ref<engine::SceneObject>& object) {
        return object && object->activeSelf();
    }
    // Returns the timers "TimeData.es3" holds on disk after a save.
    nlohmann::json savedTimers() {
        game().SaveGame();
        std::ifstream in(dir.path() / "TimeData.es3");
        nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
        return file.is_object() && file.contains("Data") ? file["Data"] : nlohmann::json::array();
    }
    static bool holds(const nlohmann::json& timers, const std::string& id) {
        for (const nlohmann::json& timer : timers) {
            if (timer.is_object() && timer.value("id", std::string()) == id) return true;
        }
        return false;
    }

  private:
    Mub::TimeCounter* counter_ = nullptr;
    Mub::BoxManagerMission* box_ = nullptr;
};

}  // namespace mubtest
