/*
 * Keeps one owned amount in step with its catalogue entry, its machine and the inventory events.
 * The text overloads and addQuantity all lead to setQuantity(BigAmount), which clamps, stores,
 * tells the machine and then either raises an event or places packages. addQuantity also marks the
 * inventory file dirty, which setQuantity leaves to its caller. Loading fills the saved fields
 * only, so onInit has to link the catalogue entry before limits, machines and categories take
 * effect.
 */
#include "data/player/BaseItemGameInstanced.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "core/GameEvents.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/player/DatabaseLinks.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/SavedJson.hpp"
#include "economy/StringUtils.hpp"
#include "economy/objExtend.hpp"
#include "engine/log/Log.hpp"

namespace Mub {

namespace {

// The longest quantity text a save may hold: far past any amount the game can reach, short
// enough that arithmetic on it stays instant.
constexpr std::size_t kMostQuantityDigits = 10000;

// The chosen zone is part of the key, so the same item has a separate level in each zone, and
// switching zones changes the level read without touching the record.
std::string levelKey(const BaseItemGameInstanced& record) {
    return "Level_" + record.itemID + "_" + links::zoneChoosed();
}

// Raises the inventory event now, or at the end of the frame when the record still exists.
void raiseInventoryEvent(BaseItemGameInstanced& record, BehaviorDatabase kind, bool pingNow,
                         const std::weak_ptr<char>& alive) {
    using KepaEngine::Tools::KpEventManager;
    if (pingNow) {
        KpEventManager::TriggerEvent(GameDatabaseInventoryEvent(kind, &record));
        return;
    }
    BaseItemGameInstanced* target = &record;
    // Handlers see the record as it is at the end of the frame: after several changes,
    // changeQuantity holds only the last one.
    links::actionOnEndFrame([target, kind, alive] {
        if (alive.expired()) return;
        KpEventManager::TriggerEvent(GameDatabaseInventoryEvent(kind, target));
    });
}

}  // namespace

BaseItemGameInstanced::BaseItemGameInstanced(std::string pItemID, std::string pQuantity)
    : itemID(std::move(pItemID)), quantity(std::move(pQuantity)) {}

// alive_ is absent from the list, so its default initialiser gives the copy a token of its own.
// Sharing the token would keep it from expiring when the original is destroyed, and a waiting
// event would then follow a dangling pointer. A new field has to be added by hand to all four copy
// and move functions.
BaseItemGameInstanced::BaseItemGameInstanced(const BaseItemGameInstanced& other)
    : item(other.item),
      itemID(other.itemID),
      quantity(other.quantity),
      EmptySlot(other.EmptySlot),
      changeQuantity(other.changeQuantity),
      boughtNumber(other.boughtNumber),
      address(other.address),
      level(other.level),
      database(other.database) {}

// The target keeps its own alive_, since its address stays the same: events already waiting for it
// are still raised and show the assigned values.
BaseItemGameInstanced& BaseItemGameInstanced::operator=(const BaseItemGameInstanced& other) {
    if (this == &other) return *this;
    item = other.item;
    itemID = other.itemID;
    quantity = other.quantity;
    EmptySlot = other.EmptySlot;
    changeQuantity = other.changeQuantity;
    boughtNumber = other.boughtNumber;
    address = other.address;
    level = other.level;
    database = other.database;
    return *this;
}

// The token is not handed over. Events waiting for the old record stay bound to its address and
// are dropped once it is destroyed, for example when a growing vector moves its elements.
BaseItemGameInstanced::BaseItemGameInstanced(BaseItemGameInstanced&& other) noexcept
    : item(other.item),
      itemID(std::move(other.itemID)),
      quantity(std::move(other.quantity)),
      EmptySlot(other.EmptySlot),
      changeQuantity(std::move(other.changeQuantity)),
      boughtNumber(other.boughtNumber),
      address(std::move(other.address)),
      level(other.level),
      database(other.database) {}

BaseItemGameInstanced& BaseItemGameInstanced::operator=(BaseItemGameInstanced&& other) noexcept {
    if (this == &other) return *this;
    item = other.item;
    itemID = std::move(other.itemID);
    quantity = std::move(other.quantity);
    EmptySlot = other.EmptySlot;
    changeQuantity = std::move(other.changeQuantity);
    boughtNumber = other.boughtNumber;
    address = std::move(other.address);
    level = other.level;
    database = other.database;
    return *this;
}

bool BaseItemGameInstanced::onInit() {
    // An unknown ID leaves item null; setQuantity then treats the record as a common item with no
    // limit and no machine.
    item = GameDatabase::Instance().getItemInventory(itemID);
    return item != nullptr;
}

void BaseItemGameInstanced::onEnable() {
    if (item == nullptr || QuantityBig() <= 0) return;
    if (IMachineItem* machine = item->machine()) machine->onEnable(*this);
}

void BaseItemGameInstanced::setQuantity(const std::string& valueStr, bool pingNow) {
    const std::optional<BigAmount> parsed = BigAmount::parse(valueStr);
    if (!parsed) {
        engine::log().warn("quantity of {} not changed: \"{}\" is not a whole number", itemID,
                           valueStr);
        return;
    }
    setQuantity(*parsed, pingNow);
}

void BaseItemGameInstanced::setQuantity(const BigAmount& value, bool pingNow) {
    // Read before quantity is overwritten, as both the change and the removal test below need it.
    const BigAmount old = QuantityBig();
    BigAmount next = value.sign() < 0 ? BigAmount{} : value;
    if (item != nullptr && item->isLimit()) {
        const BigAmount limit(item->limitInInventory.getCurrentUnit());
        if (next > limit) next = limit;
    }
    // Computed after clamping, so it is the real gain: with a cap of 100, setting 130 on a record
    // of 90 gives 10, not 40.
    const BigAmount change = next - old;
    changeQuantity = change.toString();
    quantity = next.toString();

    IMachineItem* machine = item != nullptr ? item->machine() : nullptr;
    if (next <= 0) {
        EmptySlot = true;
        // Only a real drop: a module undoes its effect on removal (the VIP lowers the ad block
        // and the crystal bonus), so telling it twice would undo more than was ever done.
        if (machine != nullptr && old > 0) machine->onRemoved(*this);
    }

    const CategoryItem category = item != nullptr ? item->categoryItem : CategoryItem::COMMON;
    if (category == CategoryItem::COMMON) {
        BehaviorDatabase kind;
        // EmptySlot decides between a new item and a plain change, and clearing it makes later
        // gains plain changes. Going from 0 to 5 in an empty slot raises NEWITEM, then 5 to 8
        // raises CHANGE_QUANTITY_ITEM. Going from 8 to 0 raises that kind too, and the machine
        // hears onRemoved first and onDirtyChange after it.
        if (change > 0 && EmptySlot) {
            EmptySlot = false;
            if (machine != nullptr) machine->onAdded(*this);
            kind = BehaviorDatabase::NEWITEM;
        } else if (change != 0) {
            if (machine != nullptr) machine->onDirtyChange(*this);
            kind = BehaviorDatabase::CHANGE_QUANTITY_ITEM;
        } else {
            return;
        }
        raiseInventoryEvent(*this, kind, pingNow, alive_);
        return;
    }

    // From here on item is not null, because a record without an entry counts as COMMON. A loss
    // ends here: no package is taken off the map by this method.
    if (change <= 0) return;
    GameDatabaseInstanced* target = database != nullptr ? database : links::database();
    if (target == nullptr) {
        engine::log().warn("{} package(s) of {} not placed: no player database", change.toString(),
                           itemID);
        return;
    }
    // Each placement either fills a slot of the page or is refused, so the loop ends at the
    // first refusal, long before a huge change could count down.
    const std::string placedID = item->itemID;
    // The ID and zone are copied first, so the loop does not depend on this record's fields while
    // addItem runs.
    const std::string zone = address;
    // A change of 3 asks for up to three placements. The new quantity is stored by then, and a
    // refusal does not lower it.
    for (BigAmount left = change; left > 0; left -= 1) {
        if (!target->addItem(placedID, zone)) break;
    }
}

void BaseItemGameInstanced::addQuantity(const BigAmount& add, bool pingNow) {
    // The sum may fall below 0 and is clamped there: adding -5 to 3 stores 0 with a change of -3.
    setQuantity(QuantityBig() + add, pingNow);
    links::markDirty(GameDatabaseInstanced::kInventoryFile);
}

void BaseItemGameInstanced::addQuantity(const std::string& add, bool pingNow) {
    const std::optional<BigAmount> parsed = BigAmount::parse(add);
    if (!parsed) {
        engine::log().warn("quantity of {} not changed: \"{}\" is not a whole number", itemID, add);
        return;
    }
    addQuantity(*parsed, pingNow);
}

BigAmount BaseItemGameInstanced::QuantityBig() const {
    return BigAmount::parse(quantity).value_or(BigAmount{});
}

std::int64_t BaseItemGameInstanced::QuantityLong() const {
    return QuantityBig().toInt64Clamped();
}

std::string BaseItemGameInstanced::getQuantity() const {
    return KepaEngine::Tools::objExtend::clearDot(quantity);
}

int BaseItemGameInstanced::CurrentLevel() const {
    if (item != nullptr && item->variantLevel) {
        const nlohmann::json stored = links::loadSetting(levelKey(*this), item->defaultLevel);
        // A stored value of another type, such as a string, falls back to the default, as
        // get<int>() would throw on it.
        return stored.is_number_integer() ? stored.get<int>() : item->defaultLevel;
    }
    return level;
}

void BaseItemGameInstanced::CurrentLevel(int value) {
    if (item != nullptr && item->variantLevel) {
        // The old level has to be read before the save overwrites it. The value is saved even when
        // it is equal, which turns a default into a stored setting, but the machine hears only of
        // a real change.
        const int old = CurrentLevel();
        links::saveSetting(levelKey(*this), value);
        if (old == value) return;
    } else {
        if (level == value) return;
        level = value;
    }
    if (item != nullptr) {
        if (IMachineItem* machine = item->machine()) machine->onDirtyChange(*this);
    }
}

void to_json(nlohmann::json& j, const BaseItemGameInstanced& record) {
    j = nlohmann::json{{"itemID", record.itemID},       {"quantity", record.quantity},
                       {"EmptySlot", record.EmptySlot}, {"boughtNumber", record.boughtNumber},
                       {"address", record.address},     {"level", record.level}};
}

void from_json(const nlohmann::json& j, BaseItemGameInstanced& record) {
    constexpr std::string_view kind = "BaseItemGameInstanced";
    // Starts from defaults, so a field missing from the save does not keep the record's earlier
    // value. This also clears item and database, so the record needs onInit again.
    record = BaseItemGameInstanced{};
    if (!SavedJson::expectObject(j, kind)) return;
    SavedJson::read(j, "itemID", record.itemID, kind);
    if (const auto it = j.find("quantity"); it != j.end() && it->is_number_integer()) {
        // A whole number written as a number (by hand, or by a tool) reads exactly.
        record.quantity = it->dump();
    } else {
        SavedJson::read(j, "quantity", record.quantity, kind);
    }
    // Has to come before the parse, which is where an overlong text would cost time; the "0" put
    // in its place passes the checks below.
    if (record.quantity.size() > kMostQuantityDigits) {
        SavedJson::reportField(kind, "quantity", "is too long to be an amount; 0 is kept");
        record.quantity = "0";
    }
    // Whatever the save held, the steps from here leave text that BigAmount::parse accepts.
    // QuantityBig relies on that, since it counts unreadable text as 0.
    std::optional<BigAmount> amount = BigAmount::parse(record.quantity);
    if (!amount) {
        // Amounts written in the short form ("1.5K") are kept as their digits.
        if (KepaEngine::Tools::objExtend::isAmountText(record.quantity)) {
            amount = KepaEngine::Tools::StringUtils::toBigInt(record.quantity);
            record.quantity = amount->toString();
        } else {
            SavedJson::reportField(kind, "quantity", "is not an amount; 0 is kept");
            record.quantity = "0";
        }
    }
    // amount is empty when the text was rejected above and is already "0". The notice shows at
    // most 40 characters, as the text may run to thousands of digits.
    if (amount && amount->sign() < 0) {
        // Nothing is ever owned less than none of.
        SavedJson::notice(fmt::format("saved quantity {} of {} read as 0",
                                      record.quantity.substr(0, 40), record.itemID));
        record.quantity = "0";
    }
    // Taken as saved rather than worked out from quantity; it decides whether the next gain counts
    // as a new item.
    SavedJson::read(j, "EmptySlot", record.EmptySlot, kind);
    SavedJson::read(j, "boughtNumber", record.boughtNumber, kind);
    SavedJson::read(j, "address", record.address, kind);
    SavedJson::readLevel(j, "level", record.level, kind);
}

}  // namespace Mub
