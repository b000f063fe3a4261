/*
 * Shows a purchase offer for one creature, timed or one-time, and delivers the creatures when the
 * store confirms it. showData() keeps the offer, finds or creates its timer, fills the dialog and
 * opens it last; opening wakes the component, which then listens to timer events. Those events
 * reach it for every timer, so listentTime picks out the one it follows. buy() sends the request,
 * and a confirmed one goes on to bought(), which places the creatures, shows them, removes the
 * timer and closes the dialog.
 */
#include "rewards/BoxMultiplyBonus.hpp"

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/PackageCreatureObject.hpp"
#include "data/catalogue/ShopItemInfo.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "data/player/ZoneInstanceSaved.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/HUDManager.hpp"
#include "rewards/BoxReward.hpp"
#include "rewards/RewardFlight.hpp"
#include "timers/TimeCounter.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "timers/TimeFormat.hpp"
#include "ui/UIElement.hpp"
#include "ui/UiToolkitExtension.hpp"

namespace Mub {

using KepaEngine::Tools::KpEventManager;

namespace {

void closeElement(const engine::Ref<KepaEngine::Tools::UIElement>& element) {
    if (KepaEngine::Tools::UIElement* live = element.get()) live->close();
}

}  // namespace

// The zone is part of the id, so the same offer in two zones runs on two separate timers.
// showData() and bought() both build the id here; a new format would no longer find timers saved
// under the old one.
std::string BoxMultiplyBonus::timerID(const std::string& itemID, const std::string& creatureID,
                                      const std::string& zoneID) {
    return std::string(kTimerPrefix) + itemID + "/" + creatureID + "/" + zoneID;
}

void BoxMultiplyBonus::showData(const ShopItemInfo& info, const CreatureItem& creature) {
    GameManager* game = GameManager::Instance();
    if (info.itemSell == nullptr || game == nullptr) return;
    // Measured once, while both sides are still zero and before the load callback below fits the
    // picture. Measuring again on a later showing would take the fitted size as the box, and the
    // pictures would depend on the creature shown before.
    if (engine::Sprite* first = mubIcon.empty() ? nullptr : mubIcon.front().get();
        first != nullptr && cacheSizeIcon.x <= 0.0f && cacheSizeIcon.y <= 0.0f) {
        cacheSizeIcon = first->size();
    }
    // Only the addresses are kept, so both objects must outlive the dialog's use of them;
    // catalogue entries do, a temporary would not.
    _info = &info;
    _creature = &creature;
    if (engine::SceneObject* busy = loading.get()) busy->setActive(false);

    const std::string id = timerID(info.itemSell->itemID, creature.itemID, game->ZoneChoosed());
    GameDatabaseInstanced& database = game->Database();
    // A timer already running for this id means the offer was made before: it is taken up again
    // with its remaining time, with no new draw.
    bool timed = database.getTime(id) != nullptr;
    if (timed) {
        listentTime = id;
    } else {
        // The draw gives 0, 1 or 2: 0 makes a one-time offer, 1 and 2 a timed one.
        timed = engine().random().range(0, 3) != 0;
        // A one-time offer follows no timer: the end of an earlier offer must not close it.
        listentTime.clear();
        if (timed) {
            listentTime = id;
            // The timer is to remove itself when its time is up, and that removal is what closes
            // an open dialog through RemoveTimeEvent.
            TimeCounterInfo offer(id, kOfferSeconds);
            offer.autoRemoveIfToDestiny = true;
            if (TimeCounter* counter = TimeCounter::Instance()) {
                counter->addTimer(offer);
            } else {
                // With no counter to register the timer, it goes straight into the player's
                // database and its start is stamped here.
                database.addTime(offer).firstTimeAdd = TimeCounter::CounterValue();
            }
            if (HUDManager* hud = HUDManager::InstanceRaw()) hud->checkExistMultiplyBonus();
        }
    }
    if (engine::SceneObject* banner = onetimeOffer.get()) banner->setActive(!timed);
    if (engine::SceneObject* box = boxTime.get()) box->setActive(timed);
    // Written here so the countdown is right from the first frame, without waiting for the next
    // TimeEvent. With a destiny of 10800 and 4000 seconds counted, 6800 are left; a negative rest
    // shows as zero.
    if (engine::Label* left = countdown(); left != nullptr && timed) {
        const TimeCounterInfo* timer = database.getTime(id);
        const double seconds = timer != nullptr ? timer->destinyIfHave - timer->counterTime : 0.0;
        left->setText(KepaEngine::Tools::TimeFormat::toHourMinuteSecond(std::max(0.0, seconds)));
    }

    // One slot for each sprite, at the same index, so that every picture has its own load.
    pictures_.resize(mubIcon.size());
    // Copied so the callback holds the size itself and does not reach back into the dialog when
    // the picture arrives.
    const engine::Vec2 box = cacheSizeIcon;
    for (std::size_t i = 0; i < mubIcon.size(); ++i) {
        engine::Sprite* picture = mubIcon[i].get();
        if (picture == nullptr) continue;
        pictures_[i].load(creature, "Default", *picture, [box](engine::Sprite& shown) {
            KepaEngine::Tools::UiToolkitExtension::MakePixelPerfectClaimIn(&shown, box);
        });
    }
    if (engine::Label* label = price.get()) {
        label->setText(game->localizedPrice(GameManager::productIdFor(info.itemSell->itemID)));
    }
    if (engine::Label* label = namePo.get()) label->setText(creature.displayNameItem.Value());
    if (KepaEngine::Tools::UIElement* element = container.get()) element->show();
}

void BoxMultiplyBonus::buy() {
    GameManager* game = GameManager::Instance();
    // buying_ stays true from the request to its answer, so repeated presses send one request.
    if (game == nullptr || _info == nullptr || _info->itemSell == nullptr || _creature == nullptr ||
        buying_) {
        return;
    }
    buying_ = true;
    if (engine::SceneObject* busy = loading.get()) busy->setActive(true);
    engine::Ref<BoxMultiplyBonus> self(this);
    game->RequestInappForItem(GameManager::productIdFor(_info->itemSell->itemID),
                              [self](bool done) {
                                  BoxMultiplyBonus* box = self.get();
                                  if (box == nullptr) return;
                                  // Cleared before the result is looked at, so a failed purchase
                                  // leaves the offer open and ready for another try.
                                  box->buying_ = false;
                                  if (engine::SceneObject* busy = box->loading.get())
                                      busy->setActive(false);
                                  if (done) box->bought();
                              });
}

int BoxMultiplyBonus::placeCopies(const CreatureItem& creature) {
    int placed = 0;
    for (int n = 0; n < kCopies; ++n) {
        // Stops at the first creature that cannot be placed, so the result may be below kCopies.
        if (RewardFlight::placeCreature(creature) == nullptr) break;
        ++placed;
    }
    return placed;
}

void BoxMultiplyBonus::bought() {
    // The creatures are placed before anything is shown, because the reward dialog only displays
    // its lines and gives nothing.
    const CreatureItem* creature = _creature;
    const ShopItemInfo* info = _info;
    if (creature == nullptr || info == nullptr) return;
    placeCopies(*creature);

    ItemRewardInfo line;
    line.itemReward.item = creature;
    line.itemReward.quantity = std::to_string(kCopies);
    BoxReward::present({line}, info->itemSell->displayNameItem.Value());

    if (GameManager* game = GameManager::Instance()) {
        const std::string id =
            timerID(info->itemSell->itemID, creature->itemID, game->ZoneChoosed());
        // A one-time offer has no timer, so nothing is removed for it. For a timed one the removal
        // ends the offer: the next showData() finds no timer and draws anew.
        if (TimeCounterInfo* timer = game->Database().getTime(id))
            game->Database().removeTime(timer);
    }
    closeElement(container);
}

// Null when the box or its label is absent; both callers check for it.
engine::Label* BoxMultiplyBonus::countdown() const {
    engine::SceneObject* box = boxTime.get();
    return box != nullptr ? box->getComponentInChildren<engine::Label>(true) : nullptr;
}

void BoxMultiplyBonus::onEnable() {
    KpEventManager::AddListener<TimeEvent>(this);
    KpEventManager::AddListener<RemoveTimeEvent>(this);
}

// Mirrors onEnable(), so a closed dialog is not called for timer events.
void BoxMultiplyBonus::onDisable() {
    KpEventManager::RemoveListener<TimeEvent>(this);
    KpEventManager::RemoveListener<RemoveTimeEvent>(this);
}

void BoxMultiplyBonus::OnKpEvent(TimeEvent eventType) {
    const TimeCounterInfo* timer = eventType.timeInfo;
    // An empty listentTime marks a one-time offer, which ignores every timer.
    if (timer == nullptr || listentTime.empty() || timer->id != listentTime) return;
    if (engine::Label* left = countdown()) {
        const double seconds = std::max(0.0, timer->destinyIfHave - timer->counterTime);
        left->setText(KepaEngine::Tools::TimeFormat::toHourMinuteSecond(seconds));
    }
}

void BoxMultiplyBonus::OnKpEvent(RemoveTimeEvent eventType) {
    const TimeCounterInfo* timer = eventType.timeInfo;
    if (timer == nullptr || listentTime.empty() || timer->id != listentTime) return;
    closeElement(container);
}

}  // namespace Mub
