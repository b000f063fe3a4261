/*
 * Keeps one item's amount and restore progress on screen in step with game events. Enabling starts
 * a routine that waits for the game manager, then listens and, for an independent slot, looks up a
 * record and passes it to setInfo; a list slot is handed its record from outside. The held copy,
 * _info with hasRecord_, decides which inventory events and restore timers concern the slot.
 * Disabling ends both the listening and the waiting but leaves that copy in place.
 */
#include "progression/InventorySlot.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "economy/objExtend.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace Mub {

using KepaEngine::Tools::KpEventManager;

namespace {

// Adds at most one zero: 7 becomes "07", while 123 stays "123".
std::string padded(long long value, bool twoDigits) {
    std::string text = std::to_string(value);
    if (twoDigits && text.size() < 2) text.insert(0, "0");
    return text;
}

}  // namespace

// The chosen zone is read on each call, so this ID can move on while the held record still belongs
// to an earlier zone.
std::string InventorySlot::ItemID() const {
    return variantZoneItem ? itemID + GameManager::chosenZoneOrEmpty() : itemID;
}

std::string InventorySlot::shownItemID() const {
    return hasRecord_ && !_info.itemID.empty() ? _info.itemID : ItemID();
}

std::string InventorySlot::restoreID() const {
    const std::string id = shownItemID();
    if (id.empty()) return {};
    const BaseItemGame* item = _info.item;
    // The held record's catalogue entry serves only if it matches the ID; before a record arrives
    // the catalogue is asked. An item found in neither gets the timer ID without a zone.
    if (item == nullptr || item->itemID != id) {
        item = GameDatabase::Instance().getItemInventory(id);
    }
    const bool perZone = item != nullptr && (item->categoryItem == CategoryItem::CREATURE ||
                                             item->categoryItem == CategoryItem::PACKAGE_CREATURE);
    return std::string(GameDatabaseInstanced::kRestorePrefix) +
           (perZone ? GameManager::chosenZoneOrEmpty() + "/" : std::string()) + id;
}

// The cap is read at the record's current level, and is written in full while the quantity is
// shortened.
std::string InventorySlot::quantityText(const BaseItemGameInstanced& record) {
    std::string text = KepaEngine::Tools::objExtend::ToKMBTA(record.getQuantity());
    if (record.item != nullptr && record.item->isLimit()) {
        text += "/" + std::to_string(record.item->limitInInventory.getUnit(record.CurrentLevel()));
    }
    return text;
}

// Units above those in the pattern are dropped, not carried over: 3725 seconds is 1 h 2 min 5 s,
// and the default pattern writes "02:05".
std::string InventorySlot::formatTime(double seconds, std::string_view pattern) {
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    const auto whole = static_cast<long long>(seconds);
    const long long days = whole / 86400;
    const long long hours = whole / 3600 % 24;
    const long long minutes = whole / 60 % 60;
    const long long secs = whole % 60;
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A backslash at the very end of the pattern writes nothing.
        if (c == '\\') {
            if (i + 1 < pattern.size()) out += pattern[++i];
            continue;
        }
        long long value = 0;
        switch (c) {
            case 'd':
                value = days;
                break;
            case 'h':
                value = hours;
                break;
            case 'm':
                value = minutes;
                break;
            case 's':
                value = secs;
                break;
            default:
                out += c;
                continue;
        }
        // Letters are taken in pairs from the left, so with 3 minutes "mmm" gives "03" and then
        // "3".
        const bool twoDigits = i + 1 < pattern.size() && pattern[i + 1] == c;
        if (twoDigits) ++i;
        out += padded(value, twoDigits);
    }
    return out;
}

void InventorySlot::setInfo(const BaseItemGameInstanced& pInfo) {
    BaseItem::setInfo(pInfo);
    hasRecord_ = true;
    if (engine::Sprite* icon = iconSprite.get(); icon != nullptr && _info.item != nullptr) {
        if (const auto* picture = _info.item->getSpriteInfoForState("Default")) {
            if (picture->Icon.hasAddress()) icon->setSpriteName(picture->Icon.address());
            // A picture with a zero in either dimension leaves the widget at the size it was built
            // with.
            if (picture->size.x != 0.0f && picture->size.y != 0.0f) icon->setSize(picture->size);
        }
    }
    showQuantity();
}

void InventorySlot::showQuantity() {
    if (!hasRecord_) return;
    if (engine::Label* label = quantityLbl.get()) label->setText(quantityText(_info));
    engine::Sprite* fill = processQuantity.get();
    if (fill == nullptr || _info.item == nullptr || !_info.item->isLimit()) return;
    const int cap = _info.item->limitInInventory.getUnit(_info.CurrentLevel());
    // A cap of 0 or less means the item cannot be held at all: shown empty, never divided by.
    const double held = static_cast<double>(_info.QuantityLong());
    // Holding 12 of 16 fills 0.75; holding 20 of 16 is clamped to a full bar.
    fill->setFillAmount(cap > 0 ? static_cast<float>(std::clamp(held / cap, 0.0, 1.0)) : 0.0f);
}

void InventorySlot::onEnable() {
    if (engine::Label* label = timerLabel.get()) label->setText(kFull);
    enableCorountine = startRoutine(startWhenReady());
}

void InventorySlot::onDisable() {
    listen(false);
    // A routine still waiting would otherwise be able to start listening for a disabled slot.
    stopRoutine(enableCorountine);
}

engine::Routine InventorySlot::startWhenReady() {
    while (!GameManager::readyForThisState(stateReadyToLoad))
        co_await engine::endOfFrame();
    // Nothing is awaited from here on, so listening starts and the record is read in one step,
    // with no frame between them in which a change could be missed.
    listen(true);
    if (!independence) co_return;
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr) co_return;
    const std::string id = ItemID();
    if (const BaseItemGameInstanced* record = manager->Database().getItem(id)) {
        setInfo(*record);
    } else if (auto made = manager->Database().getCreatureItem(id, manager->ZoneChoosed())) {
        setInfo(*made);
    }
}

void InventorySlot::listen(bool on) {
    // Repeated calls do nothing, so each listener is added once and removed once, and disabling a
    // slot that never got past the wait is harmless.
    if (on == listening_) return;
    listening_ = on;
    if (on) {
        KpEventManager::AddListener<GameDatabaseInventoryEvent>(this);
        KpEventManager::AddListener<TimeEvent>(this);
        KpEventManager::AddListener<RemoveTimeEvent>(this);
    } else {
        KpEventManager::RemoveListener<GameDatabaseInventoryEvent>(this);
        KpEventManager::RemoveListener<TimeEvent>(this);
        KpEventManager::RemoveListener<RemoveTimeEvent>(this);
    }
}

// An independent slot matches by ItemID(), so an event can give it its first record; a list slot
// ignores events until setInfo has been called. The icon is not touched here.
void InventorySlot::OnKpEvent(GameDatabaseInventoryEvent eventType) {
    const BaseItemGameInstanced* changed = eventType.item;
    if (changed == nullptr) return;
    const bool mine =
        independence ? changed->itemID == ItemID() : hasRecord_ && changed->itemID == _info.itemID;
    if (!mine) return;
    // The event's record is the live one; the slot keeps a copy of it, as setInfo does.
    BaseItem::setInfo(*changed);
    hasRecord_ = true;
    showQuantity();
}

void InventorySlot::OnKpEvent(TimeEvent eventType) {
    const TimeCounterInfo* timer = eventType.timeInfo;
    if (timer == nullptr || timer->destinyIfHave == -1.0 || timer->id != restoreID()) return;
    const double target = timer->destinyIfHave;
    const double counted = timer->counterTime;
    if (engine::Sprite* fill = process.get()) {
        // A step of no length is complete the moment it starts.
        const double done = target > 0.0 ? std::clamp(counted / target, 0.0, 1.0) : 1.0;
        fill->setFillAmount(static_cast<float>(done));
    }
    if (engine::Label* label = timerLabel.get()) {
        // The added second makes up for formatTime cutting off fractions: with 0.5 s left the
        // label reads "00:01", not "00:00". With target 60 and 15 counted it reads "00:46". The
        // inner max keeps the clamp's upper bound from falling below its lower one when the target
        // is negative.
        const double shown =
            reserveTime ? std::clamp(target - counted, 0.0, std::max(target, 0.0)) + 1.0 : counted;
        label->setText(formatTime(shown, format));
    }
}

// The removed timer's count and target are not looked at: removal of the matching timer shows the
// slot as full however far the step had come.
void InventorySlot::OnKpEvent(RemoveTimeEvent eventType) {
    const TimeCounterInfo* timer = eventType.timeInfo;
    if (timer == nullptr || timer->id != restoreID()) return;
    if (engine::Sprite* fill = process.get()) fill->setFillAmount(1.0f);
    if (engine::Label* label = timerLabel.get()) label->setText(kFull);
}

}  // namespace Mub
