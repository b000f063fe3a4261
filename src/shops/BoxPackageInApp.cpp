/*
 * Presents one store package as a one-day offer and sells it. showData finds or starts the offer's
 * timer, fills the dialog and opens it; time events then refresh the countdown, and the timer's
 * removal closes the dialog. buy sends the request, and a successful answer leads to bought, which
 * gives the items, shows them and ends the offer. These steps share the shown record, the id of
 * its timer and a flag for a purchase under way, so showData must come first.
 */
#include "shops/BoxPackageInApp.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/IExtractItem.hpp"
#include "data/catalogue/ShopItemInfo.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "engine/assets/BasicAssets.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/Label.hpp"
#include "progression/HUDManager.hpp"
#include "rewards/BoxReward.hpp"
#include "rewards/ItemRewardUI.hpp"
#include "timers/TimeCounter.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "timers/TimeFormat.hpp"
#include "ui/UIElement.hpp"

namespace Mub {

using KepaEngine::Tools::KpEventManager;

namespace {

// Lowest depth of a content cell's widgets: above the card (1) and its art.
constexpr int kContentDepth = 3;

// Takes away what an earlier showing put under `parent`; switched off at once, so a grid
// lays out only the new cells while the old ones wait for the end of the frame to go.
void clearPackageShown(engine::SceneObject& parent) {
    for (engine::SceneObject* child : parent.children()) {
        child->setActive(false);
        child->destroy();
    }
}

}  // namespace

std::string BoxPackageInApp::timerID(const std::string& itemID, const std::string& zoneID) {
    // Item and zone both enter the id, so the same package has a separate countdown in each zone:
    // item "PackA" in "Zone2" gives the prefix followed by "PackA/Zone2".
    return std::string(kTimerPrefix) + itemID + "/" + zoneID;
}

std::string BoxPackageInApp::countdownText(double secondsLeft) {
    // Infinite or NaN input counts as 0, and so does a negative remainder, so the text never shows
    // a time below zero.
    const double left = std::isfinite(secondsLeft) ? std::max(0.0, secondsLeft) : 0.0;
    // A fresh offer holds exactly a day: shown as the day it is, not as the "0H" the hours
    // below a day would give for one frame.
    if (left >= kOfferSeconds) {
        // Hours are not wrapped at a day: 86400 gives "24H 0M 0S" and 90061 gives "25H 1M 1S".
        const auto whole = static_cast<long long>(left);
        return fmt::format("{}H {}M {}S", whole / 3600, whole % 3600 / 60, whole % 60);
    }
    return KepaEngine::Tools::TimeFormat::toHourMinuteSecond(left);
}

void BoxPackageInApp::showData(const ShopItemInfo& info) {
    GameManager* game = GameManager::Instance();
    if (info.itemSell == nullptr || game == nullptr) return;
    // Only the address is kept, not a copy. The caller's record must stay alive and in place for
    // as long as this box may show or buy it.
    _info = &info;
    // A purchase may still be waiting for its answer when the dialog is shown again, so the busy
    // sign follows the flag and is not simply switched off.
    if (engine::SceneObject* busy = loading.get()) busy->setActive(buying_);

    const std::string id = timerID(info.itemSell->itemID, game->ZoneChoosed());
    GameDatabaseInstanced& database = game->Database();
    // Set before the timer is added, so the event handlers already recognise its id when its first
    // event arrives.
    listentTime = id;
    // A timer already in the database is kept, so reopening the dialog continues the countdown and
    // does not grant a new day.
    if (database.getTime(id) == nullptr) {
        TimeCounterInfo offer(id, kOfferSeconds);
        offer.autoRemoveIfToDestiny = true;
        if (TimeCounter* counter = TimeCounter::Instance()) {
            counter->addTimer(offer);
        } else {
            // Without a running counter the offer goes straight into the database, and its start
            // has to be stamped by hand.
            database.addTime(offer).firstTimeAdd = TimeCounter::CounterValue();
        }
        if (HUDManager* hud = HUDManager::InstanceRaw()) hud->checkExistPackage();
    }
    if (engine::Label* left = countdown()) {
        // Looked up again because the timer may have been added just above. The time left is the
        // end minus what has been counted: 86400 - 3600 = 82800 seconds, or 23 hours. If there is
        // still no timer, the full offer time is shown.
        const TimeCounterInfo* timer = database.getTime(id);
        left->setText(countdownText(timer != nullptr ? timer->destinyIfHave - timer->counterTime
                                                     : kOfferSeconds));
    }

    showModel();
    showContents();
    if (engine::Label* label = price.get()) {
        label->setText(game->localizedPrice(GameManager::productIdFor(info.itemSell->itemID)));
    }
    if (engine::Label* label = namePackage.get()) {
        label->setText(info.itemSell->displayNameItem.Value());
    }
    if (KepaEngine::Tools::UIElement* element = container.get()) element->show();
}

void BoxPackageInApp::showModel() {
    engine::SceneObject* holder = attachMent.get();
    if (holder == nullptr || _info == nullptr || _info->itemSell == nullptr) return;
    clearPackageShown(*holder);
    // Numbers each request so that a late answer can be told from the current one. If a second
    // showing raises the number to 2 before request 1 is answered, that answer is dropped and
    // cannot put the old model beside the new one.
    const unsigned request = ++modelRequest_;
    engine::Ref<BoxPackageInApp> self(this);
    _info->itemSell->getModelForState(
        [self, request](std::shared_ptr<engine::Asset> asset) {
            BoxPackageInApp* box = self.get();
            if (box == nullptr || request != box->modelRequest_) return;
            engine::SceneObject* parent = box->attachMent.get();
            // The answer may be null or another kind of asset; the cast then gives null and the
            // holder stays empty.
            auto model = std::dynamic_pointer_cast<engine::TemplateAsset>(asset);
            if (parent == nullptr || !model) return;
            engine::Templates& templates = box->engine().templates();
            if (!templates.has(model->templateName())) return;
            // The model keeps the place its template gives it, in front of the card's art.
            if (engine::SceneObject* shown = templates.instantiate(model->templateName(), parent)) {
                shown->setAsLastSibling();
            }
        },
        kModelState);
}

void BoxPackageInApp::showContents() {
    engine::SceneObject* row = contents.get();
    if (row == nullptr || _info == nullptr) return;
    clearPackageShown(*row);
    // Only an item that can be opened into others has contents to list. For other items the row
    // stays empty, as it was cleared first.
    const auto* package = dynamic_cast<const IExtractItem*>(_info->itemSell);
    if (package == nullptr || contentTemplate.empty()) return;
    engine::Templates& templates = engine().templates();
    if (!templates.has(contentTemplate)) return;
    // What the purchase will open, read without opening it.
    for (const ItemWithQuantity& line : package->ExtractHere(false)) {
        engine::SceneObject* cell = templates.instantiate(contentTemplate, row);
        auto* shown = cell != nullptr ? cell->getComponent<ItemRewardUI>() : nullptr;
        if (shown == nullptr) continue;
        // Over the card, as the dialog's other widgets.
        shown->setDepth(kContentDepth);
        ItemRewardInfo info;
        info.itemReward = line;
        shown->setInfo(info);
    }
    // Done once after the loop, so the layout takes in all the new cells together.
    if (auto* grid = row->getComponent<engine::Grid>()) grid->reposition();
}

void BoxPackageInApp::buy() {
    GameManager* game = GameManager::Instance();
    // The flag turns away a second press while the store is still asking, so one offer cannot have
    // two requests open from this box.
    if (game == nullptr || _info == nullptr || _info->itemSell == nullptr || buying_) return;
    // Set before the request, because an answer given within the call clears it; setting it
    // afterwards would leave the box locked.
    buying_ = true;
    if (engine::SceneObject* busy = loading.get()) busy->setActive(true);
    engine::Ref<BoxPackageInApp> self(this);
    game->RequestInappForItem(GameManager::productIdFor(_info->itemSell->itemID),
                              [self](bool done) {
                                  BoxPackageInApp* box = self.get();
                                  if (box == nullptr) return;
                                  // Cleared on success and failure alike, so a cancelled purchase
                                  // can be tried again.
                                  box->buying_ = false;
                                  if (engine::SceneObject* busy = box->loading.get())
                                      busy->setActive(false);
                                  if (done) box->bought();
                              });
}

void BoxPackageInApp::bought() {
    GameManager* game = GameManager::Instance();
    const ShopItemInfo* info = _info;
    if (game == nullptr || info == nullptr || info->itemSell == nullptr) return;
    std::vector<ItemRewardInfo> lines;
    // The reward screen lists what the claim returned, not the preview from showContents, so it
    // shows what was really given.
    for (const ItemWithQuantity& given : game->claimItem(info->itemSell, "1", 0.0f, 0)) {
        ItemRewardInfo line;
        line.itemReward = given;
        lines.push_back(line);
    }
    BoxReward::present(lines, info->itemSell->displayNameItem.Value());
    if (KepaEngine::Tools::UIElement* element = container.get()) element->close();
    // The offer bought is the one that was shown, even if its time ran out while the store
    // asked: then there is nothing left to end.
    GameDatabaseInstanced& database = game->Database();
    // Once the timer is gone, the next showData for this item and zone finds none and starts a new
    // full offer.
    if (TimeCounterInfo* timer = database.getTime(listentTime)) database.removeTime(timer);
}

engine::Label* BoxPackageInApp::countdown() const {
    engine::SceneObject* box = boxTime.get();
    // Null when no time box is linked or it holds no label; both callers then skip the text.
    return box != nullptr ? box->getComponentInChildren<engine::Label>(true) : nullptr;
}

void BoxPackageInApp::onEnable() {
    // Listening lasts only while the box is enabled, and each listener added here is removed in
    // onDisable. A new event type needs both lines, or the event manager would keep calling a
    // disabled box.
    KpEventManager::AddListener<TimeEvent>(this);
    KpEventManager::AddListener<RemoveTimeEvent>(this);
}

void BoxPackageInApp::onDisable() {
    KpEventManager::RemoveListener<TimeEvent>(this);
    KpEventManager::RemoveListener<RemoveTimeEvent>(this);
}

void BoxPackageInApp::OnKpEvent(TimeEvent eventType) {
    const TimeCounterInfo* timer = eventType.timeInfo;
    // Events of other timers arrive here too, so the id picks out this offer's. Before the first
    // showData the id is empty and nothing matches.
    if (timer == nullptr || listentTime.empty() || timer->id != listentTime) return;
    if (engine::Label* left = countdown()) {
        left->setText(countdownText(timer->destinyIfHave - timer->counterTime));
    }
}

void BoxPackageInApp::OnKpEvent(RemoveTimeEvent eventType) {
    const TimeCounterInfo* timer = eventType.timeInfo;
    if (timer == nullptr || listentTime.empty() || timer->id != listentTime) return;
    // Runs when this offer's timer is removed, so an open dialog does not outlast its offer.
    if (KepaEngine::Tools::UIElement* element = container.get()) element->close();
}

}  // namespace Mub
