/*
 * Shows one mission with its rewards, either as an entry of the list or, with `instancedMission`
 * set, as the running mission with countdown, claim and advertisement buttons. Only the running
 * entry listens to events: checkMission finds the mission of the running timer, setInfo draws it,
 * and each matching TimeEvent refreshes it through showTimer. The rewards are drawn once into
 * `cacheReward`, and claimMission pays out that same draw. Timers are looked up by mission id
 * whenever needed, since they can be removed in between.
 */
#include "missions/ItemMission.hpp"

#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/ItemMissionObject.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "economy/objExtend.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Layout.hpp"
#include "engine/ui/Sprite.hpp"
#include "missions/MissionRules.hpp"
#include "rewards/BoxReward.hpp"
#include "timers/TimeCounter.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "timers/TimeCounterInfoCollection.hpp"
#include "ui/UiToolkitExtension.hpp"
#include "util/LocalizedString.hpp"

namespace Mub {

using KepaEngine::Tools::KpEventManager;

namespace {

// Acts only on a real change, so the calls made on each timer event do not switch an object on or
// off again.
void setShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* live = object.get(); live != nullptr && live->activeSelf() != shown)
        live->setActive(shown);
}

bool isShown(const engine::Ref<engine::SceneObject>& object) {
    const engine::SceneObject* live = object.get();
    return live != nullptr && live->activeSelf();
}

TimeCounterInfoCollection* liveTimers() {
    GameManager* game = GameManager::InstanceRaw();
    return game != nullptr ? &game->Database().timeCollection : nullptr;
}

engine::Label* captionOf(engine::Button* button) {
    return button != nullptr ? button->gameObject().getComponentInChildren<engine::Label>(true)
                             : nullptr;
}

}  // namespace

void ItemMission::onEnable() {
    startRoutine(enableLate());
}

// Stopping the routines first covers an entry hidden before enableLate got to subscribe;
// `listening_` tells whether there is anything to unsubscribe.
void ItemMission::onDisable() {
    stopAllRoutines();
    if (listening_) {
        KpEventManager::RemoveListener<TimeEvent>(this);
        KpEventManager::RemoveListener<MissionEvent>(this);
        listening_ = false;
    }
}

// Waits for the end of the frame, then subscribes running entries once and loads the current
// mission. A done mark left over with no timer running is cleared for either kind of entry.
engine::Routine ItemMission::enableLate() {
    co_await engine::endOfFrame();
    if (instancedMission && !listening_) {
        KpEventManager::AddListener<TimeEvent>(this);
        KpEventManager::AddListener<MissionEvent>(this);
        listening_ = true;
        checkMission();
    }
    if (MissionRules::runningTimer(liveTimers()) == nullptr && isShown(notifiDone))
        setShown(notifiDone, false);
}

// Leaves the entry as it is when no timer runs or the timer's mission cannot be found.
void ItemMission::checkMission() {
    const TimeCounterInfo* timer = MissionRules::runningTimer(liveTimers());
    if (timer == nullptr) return;
    if (const ItemMissionObject* mission = MissionRules::missionOf(*timer)) setInfo(mission);
}

void ItemMission::setInfo(const ItemMissionObject* const& mission) {
    BaseItem::setInfo(mission);
    if (mission == nullptr) return;
    // Rewards are drawn anew only for a different mission. Showing the same one again keeps the
    // amounts the player has already seen.
    if (mission != drawnFor_) {
        cacheReward = MissionRules::drawRewards(*mission);
        drawnFor_ = mission;
    }
    if (engine::Label* name = nameMission.get()) name->setText(mission->displayNameItem.Value());
    // One slot per reward cell plus a last one for the mission's own icon: 3 cells give 4 slots,
    // with 0 to 2 for the rewards and 3 for the icon.
    pictures_.resize(reward.size() + 1);
    if (engine::Sprite* picture = icon.get()) pictures_.back().load(*mission, "Default", *picture);

    // The running entry shows the time left from its timer; a list entry shows the mission's full
    // length.
    if (instancedMission) {
        setWatchable(!GameManager::loadSetting<bool>(MissionRules::kWatchedKey, false));
        GameManager* game = GameManager::InstanceRaw();
        const TimeCounterInfo* timer =
            game != nullptr ? game->Database().getTime(MissionRules::timerID(*mission)) : nullptr;
        if (timer != nullptr) showTimer(*timer);
    } else if (engine::Label* length = time.get()) {
        length->setText(MissionRules::timeText(mission->timeMission));
    }

    for (std::size_t j = 0; j < reward.size(); ++j) {
        engine::SceneObject* holder = reward[j].container.get();
        // A cell needs both a catalogue reward and a drawn amount. With 3 cells and 2 rewards the
        // third cell is hidden.
        const bool used = j < mission->itemReward.size() && j < cacheReward.size();
        if (holder != nullptr) holder->setActive(used);
        if (!used) continue;
        if (engine::Label* amount = reward[j].label.get()) {
            amount->setText(KepaEngine::Tools::objExtend::ToKMBTA(
                KepaEngine::Tools::objExtend::clearDot(cacheReward[j].itemReward.quantity)));
        }
        const BaseItemGame* package = mission->itemReward[j].item;
        engine::Sprite* picture = reward[j].icon.get();
        if (package == nullptr || picture == nullptr) continue;
        // The cell's size is taken before the load, so the finished picture is fitted into the
        // original box.
        const engine::Vec2 box = picture->size();
        pictures_[j].load(*package, "Default", *picture, [box](engine::Sprite& shown) {
            KepaEngine::Tools::UiToolkitExtension::MakePixelPerfectClaimIn(&shown, box);
        });
    }
    // Cells may have been hidden or shown above, so the row is laid out again. The first cell's
    // parent stands for the row of them all.
    if (!reward.empty()) {
        if (engine::SceneObject* holder = reward.front().container.get()) {
            if (engine::SceneObject* row = holder->parent()) {
                for (engine::Layout* layout : row->getComponents<engine::Layout>())
                    layout->reposition();
            }
        }
    }
}

// Brings time, buttons and marks in line with the timer. A finished mission can be claimed but no
// longer shortened by an advertisement; while one is playing, its button is left switched off.
void ItemMission::showTimer(const TimeCounterInfo& timer) {
    const double left = MissionRules::secondsLeft(timer);
    if (engine::Label* label = time.get()) label->setText(MissionRules::timeText(left));
    const bool done = MissionRules::finished(timer);
    setClaimable(done);
    if (done) {
        setWatchable(false);
    } else if (!watching_) {
        setWatchable(!GameManager::loadSetting<bool>(MissionRules::kWatchedKey, false));
    }
    setShown(containerTime, !done);
    setShown(notifiDone, done);
}

void ItemMission::setClaimable(bool claimable) {
    engine::Button* button = btnClaim.get();
    if (button == nullptr) return;
    button->setInteractable(claimable);
    if (engine::Label* caption = captionOf(button))
        caption->setColor(claimable ? colorTextActive : colorTextDeactive);
}

void ItemMission::setWatchable(bool watchable) {
    if (engine::Button* button = btnWatchADS.get()) button->setInteractable(watchable);
}

void ItemMission::OnKpEvent(TimeEvent eventType) {
    // The prefix must stand at the very start of the id. Timers of other kinds are dropped here,
    // those of other missions by the full comparison below.
    const TimeCounterInfo* timer = eventType.timeInfo;
    if (timer == nullptr || _info == nullptr || timer->id.find(MissionRules::kTimerPrefix) != 0)
        return;
    if (timer->id != MissionRules::timerID(*_info)) return;
    showTimer(*timer);
}

// A newly added mission is loaded; any other type hides the countdown and the done mark.
void ItemMission::OnKpEvent(MissionEvent eventType) {
    if (eventType.type == TypeEvent::ADD) {
        checkMission();
    } else {
        setShown(containerTime, false);
        setShown(notifiDone, false);
    }
}

// Starts an advertisement only for an unfinished running mission, with none playing and none yet
// counted under the watched key.
void ItemMission::wathADS() {
    GameManager* game = GameManager::Instance();
    if (game == nullptr || _info == nullptr || watching_) return;
    if (GameManager::loadSetting<bool>(MissionRules::kWatchedKey, false)) return;
    const std::string id = MissionRules::timerID(*_info);
    const TimeCounterInfo* timer = game->Database().getTime(id);
    if (timer == nullptr || MissionRules::finished(*timer)) return;
    // Set before the call, so a second press while the advertisement plays returns at the top.
    watching_ = true;
    setWatchable(false);
    // The entry may be gone when the advertisement ends. The callback therefore holds it weakly
    // and finds the timer again by id, so the time is credited even without the entry.
    engine::Ref<ItemMission> self(this);
    game->WatchRewardADS(MissionRules::kAdsPlacement, [self, id](bool watched) {
        ItemMission* entry = self.get();
        if (entry != nullptr) entry->watching_ = false;
        GameManager* live = GameManager::InstanceRaw();
        TimeCounterInfo* running = live != nullptr ? live->Database().getTime(id) : nullptr;
        if (watched && running != nullptr) {
            // Counting started half an hour earlier: the next count finishes it that much
            // sooner.
            running->firstTimeAdd -= MissionRules::kAdvertisementSeconds;
            GameManager::saveSetting(MissionRules::kWatchedKey, true);
        }
        if (entry == nullptr) return;
        const bool spent = GameManager::loadSetting<bool>(MissionRules::kWatchedKey, false);
        // The button comes back after an advertisement that was not watched to its reward,
        // provided the mission still runs and is unfinished.
        entry->setWatchable(running != nullptr && !spent && !MissionRules::finished(*running));
    });
}

// Pays the finished mission. The timer goes first, so another press finds none and cannot pay
// twice; then the event, the payment and the reward box follow.
void ItemMission::claimMission() {
    GameManager* game = GameManager::Instance();
    if (game == nullptr || _info == nullptr) return;
    GameDatabaseInstanced& database = game->Database();
    const std::string id = MissionRules::timerID(*_info);
    const TimeCounterInfo* timer = database.getTime(id);
    if (timer == nullptr || !MissionRules::finished(*timer)) return;
    // Repeats until no timer with this id is left, in case there is more than one. `timer` must
    // not be used after this.
    while (const TimeCounterInfo* ended = database.getTime(id))
        database.removeTime(ended);
    // A copy, because listeners of the event below may show another mission here and draw new
    // rewards into `cacheReward`.
    const std::vector<ItemRewardInfo> paid = cacheReward;
    KpEventManager::TriggerEvent(MissionEvent{TypeEvent::REMOVE});
    for (const ItemRewardInfo& line : paid)
        MissionRules::payReward(*game, line);
    BoxReward::present(paid, KepaEngine::Tools::translateTerm(MissionRules::kRewardTitleTerm));
}

}  // namespace Mub
