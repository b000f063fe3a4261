/*
 * Shows one timer's remaining time by turning timer events into label text. onEnable first asks
 * listensToNothing: the row either removes itself or subscribes. From then on TimeEvent refreshes
 * text_ and passes it to timeLbl, and RemoveTimeEvent runs onTimeOut, until onDisable
 * unsubscribes.
 */
#include "timers/TimeListener.hpp"

#include <algorithm>

#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/Label.hpp"
#include "timers/TimeCounter.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "timers/TimeCounterInfoCollection.hpp"
#include "timers/TimeFormat.hpp"

namespace Mub {

using KepaEngine::Tools::KpEventManager;

bool TimeListener::listensToNothing() const {
    TimeCounter* counter = TimeCounter::Instance();
    TimeCounterInfoCollection* timers = counter == nullptr ? nullptr : counter->timeCollection();
    GameManager* manager = GameManager::Instance();
    // The timer service only lends the game manager's list; a scene without the service still
    // has the timers.
    if (timers == nullptr && manager != nullptr) timers = manager->timeCollection;
    if (timers == nullptr || timers->find(listenID) == nullptr) return true;
    if (listenID.find("Zone") == std::string::npos) return false;
    const std::string zone = manager == nullptr ? std::string() : manager->ZoneChoosed();
    // The empty test is needed because find("") matches at position 0 and would accept every zone.
    // With "Zone2" chosen, an ID "Zone2Gold" is kept and "Zone3Gold" is not.
    return zone.empty() || listenID.find(zone) == std::string::npos;
}

void TimeListener::onEnable() {
    if (!listenID.empty() && listensToNothing()) {
        gameObject().setActive(false);
        gameObject().destroy();
        repositionParentGrid();
        return;
    }
    KpEventManager::AddListener<TimeEvent>(this);
    KpEventManager::AddListener<RemoveTimeEvent>(this);
    subscribed_ = true;
}

void TimeListener::onDisable() {
    // onEnable can leave without subscribing, and then there is nothing to remove.
    if (!subscribed_) return;
    subscribed_ = false;
    KpEventManager::RemoveListener<TimeEvent>(this);
    KpEventManager::RemoveListener<RemoveTimeEvent>(this);
}

void TimeListener::OnKpEvent(TimeEvent eventType) {
    const TimeCounterInfo* timer = eventType.timeInfo;
    if (timer == nullptr || timer->id != listenID) return;
    // With a target of 3600 and 3541.5 counted, 58.5 is left and shows as "0H 0M 58S"; a count of
    // 3600.2 is held at 0 instead of showing a minus sign.
    const double left = std::max(0.0, timer->destinyIfHave - timer->counterTime);
    text_ = KepaEngine::Tools::TimeFormat::toHourMinuteSecond(left);
    if (timeLbl) timeLbl(text_);
}

void TimeListener::OnKpEvent(RemoveTimeEvent eventType) {
    const TimeCounterInfo* timer = eventType.timeInfo;
    if (timer == nullptr || timer->id != listenID) return;
    // The time left is not checked, so a timer removed early runs this too.
    if (onTimeOut) onTimeOut();
}

void TimeListener::repositionParentGrid() {
    engine::SceneObject* parent = gameObject().parent();
    if (parent == nullptr) return;
    // The row is hidden already, so the grid leaves it out although it goes only at the end
    // of the frame.
    if (auto* grid = parent->getComponent<engine::Grid>()) grid->reposition();
}

void TimeListener::showOn(engine::Label* label) {
    if (label == nullptr) {
        timeLbl = nullptr;
        return;
    }
    // The sink holds an engine::Ref, not a raw pointer, because it can outlive the label; the Ref
    // then reads as null and the text is dropped.
    timeLbl = [target = engine::Ref<engine::Label>(label)](const std::string& text) {
        if (engine::Label* shown = target.get()) shown->setText(text);
    };
}

}  // namespace Mub
