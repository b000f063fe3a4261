// The game manager's income calls: boosts, the zone's coin growth, the bank, claims, and the
// level and purchase count that shop prices follow. Declared in GameManager.hpp.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/IExtractItem.hpp"
#include "data/catalogue/ItemBoosterObject.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/PackageCreatureObject.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "economy/IncomeBoosts.hpp"
#include "economy/StringUtils.hpp"
#include "economy/UnitDefineLevelAmount.hpp"
#include "engine/log/Log.hpp"
#include "timers/TimeCounter.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "timers/TimeFormat.hpp"

namespace Mub {

using KepaEngine::Tools::StringUtils;
using KepaEngine::Tools::TimeFormat;

namespace {

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Returns the zone's "Default" package (its egg), or none.
const PackageCreatureObject* defaultPackageOf(const std::string& zoneID) {
    const ZoneObject* zone = GameDatabase::Instance().getZone(zoneID);
    if (zone == nullptr) return nullptr;
    const PackageInZone* entry = zone->getPackage("Default");
    return entry != nullptr ? entry->package : nullptr;
}

}  // namespace

// --- boosts ---

BoostInForce GameManager::getFactorIncome() {
    return IncomeBoosts::strongestIncome(Database().timeRestore);
}

BoostInForce GameManager::getPercentDiscount() {
    return IncomeBoosts::strongestFraction(Database().timeRestore, IncomeBoosts::kDiscountCreature);
}

BoostInForce GameManager::getPercentReduceTimeEgg() {
    return IncomeBoosts::strongestFraction(Database().timeRestore, IncomeBoosts::kReduceTimeEgg);
}

void GameManager::addFactorSuperIncome(float factor, double time) {
    addBoost(IncomeBoosts::kSuperIncome, factor, time);
}

void GameManager::DiscountCreature(float percent, double time) {
    addBoost(IncomeBoosts::kDiscountCreature, percent, time);
}

void GameManager::ReduceTimeEgg(float percent, double time) {
    addBoost(IncomeBoosts::kReduceTimeEgg, percent, time);
}

void GameManager::addBoost(std::string_view prefix, float value, double time) {
    GameDatabaseInstanced& database = Database();
    const std::string id = IncomeBoosts::timerID(prefix, value);
    TimeCounterInfo* timer = database.getTime(id);
    // A boost that ran out but was not removed yet starts afresh instead of being extended
    // from the past.
    if (timer != nullptr && IncomeBoosts::isOver(*timer)) {
        database.removeTime(timer);
        timer = database.getTime(id);
    }
    if (timer != nullptr) {
        // A boost without end stays without end; only a running one is extended.
        if (timer->destinyIfHave != -1.0) timer->destinyIfHave += time;
        if (prefix == IncomeBoosts::kSuperIncome && time == -1.0) timer->destinyIfHave = -1.0;
        markDirty(kTimeFile);
        return;
    }
    TimeCounterInfo fresh(id, time);
    fresh.autoRemoveIfToDestiny = true;
    if (TimeCounter* counter = TimeCounter::Instance()) {
        counter->addTimer(fresh);
    } else {
        // No timer service (a test, or before the service awoke): file it the way the
        // service would, counting from now.
        fresh.firstTimeAdd = TimeCounter::CounterValue();
        database.addTime(fresh);
    }
}

// --- coin growth and grants ---

std::string GameManager::getTotalGoldGrowthCurrentZone() {
    const std::string zone = ZoneChoosed();
    const GameDatabase& catalogue = GameDatabase::Instance();
    const std::vector<CreatureInstanceSaved*> creatures =
        Database().getAllCreatureInstanceInZone(zone);
    BigAmount sum;
    for (auto it = creatures.rbegin(); it != creatures.rend(); ++it) {
        const CreatureInstanceSaved* instance = *it;
        if (instance == nullptr) continue;
        const CreatureItem* kind = catalogue.getCreature(instance->id);
        if (kind == nullptr) continue;
        sum += amountFromText(kind->getGoldAFK(zone)) * BigAmount(instance->level);
    }
    return sum.toString();
}

void GameManager::hack() {
    grantIncomeSeconds(180);
}

void GameManager::hack1() {
    grantIncomeSeconds(7200);
}

void GameManager::grantIncomeSeconds(int seconds) {
    const std::int64_t factor = IncomeBoosts::wholeFactor(getFactorIncome().value);
    const BigAmount coins =
        BigAmount(factor) * amountFromText(getTotalGoldGrowthCurrentZone()) * BigAmount(seconds);
    if (BaseItemGameInstanced* coin = Database().getItem("Coin")) coin->addQuantity(coins, true);
}

// --- claims ---

std::vector<ItemWithQuantity> GameManager::claimItem(const BaseItemGame* item,
                                                     const std::string& quantity, float bonus,
                                                     int level) {
    if (item == nullptr) return {};
    // The bonus is applied in whole percent, as the shop rows show it: 0.25 grants 125 for
    // 100.
    auto raised = [bonus](const std::string& amount) {
        if (!(bonus > 0.0f)) return amount;
        return amountFromText(amount).mulPercent(bonus + 1.0f).toString();
    };
    const std::string granted = raised(quantity);

    const auto* usage = dynamic_cast<const IUsageItem*>(item);
    if (level == 0 && usage != nullptr && usage->useWhenClaim()) {
        if (const auto* package = dynamic_cast<const IExtractItem*>(item)) {
            std::vector<ItemWithQuantity> lines = package->ExtractHere(true);
            for (ItemWithQuantity& line : lines) {
                line.quantity = raised(line.quantity);
                claimItem(line.item, line.quantity, 0.0f, 1);
            }
            return lines;
        }
        if (const auto* booster = dynamic_cast<const ItemBoosterObject*>(item)) {
            booster->executeBooster();
        }
    } else {
        // Everything that is not used up on the spot is kept, including a package marked to
        // stay closed: it is stored to be opened later rather than dropped.
        grantItem(*item, granted);
    }
    ItemWithQuantity line;
    line.typePayment = TypePayment::Normal;
    line.item = item;
    line.quantity = granted;
    return {line};
}

void GameManager::grantItem(const BaseItemGame& item, const std::string& quantity) {
    GameDatabaseInstanced& database = Database();
    // Catalogue amounts may be written short ("1.5K"); records take plain digits.
    const BigAmount amount = amountFromText(quantity);
    switch (item.categoryItem) {
        case CategoryItem::COMMON:
            if (BaseItemGameInstanced* record = database.getItem(item.itemID)) {
                record->addQuantity(amount, true);
            }
            return;
        case CategoryItem::PACKAGE_CREATURE:
            // Raising a package's count lays that many packages on its page while there is room.
            if (auto record = database.getCreatureItem(item.itemID, ZoneChoosed())) {
                record->addQuantity(amount, true);
            }
            return;
        case CategoryItem::CREATURE:
            if (const auto* creature = dynamic_cast<const CreatureItem*>(&item)) {
                placeClaimedCreature(*creature, amount);
            }
            return;
        case CategoryItem::NONE:
            break;
    }
    engine::log().warn("claimed {} is not an item that can be owned; nothing was given",
                       item.itemID);
}

void GameManager::placeClaimedCreature(const CreatureItem& creature, const BigAmount& quantity) {
    const std::string zone = ZoneChoosed();
    GameDatabaseInstanced& database = Database();
    ZoneInstanceSaved* zoneRecord = database.worldData.getZone(zone);
    MapInstanceSaved* page = nullptr;
    if (zoneRecord != nullptr && creature.parentMap != nullptr) {
        page = zoneRecord->getMap(creature.parentMap->itemID);
    }
    if (page == nullptr) {
        engine::log().warn("claimed creature {} has no page in {}; nothing was given",
                           creature.itemID, zone);
        return;
    }
    // A claimed creature arrives like a bought one: inside the zone's egg on its own page.
    // Bounded by the page's size, so a bad amount cannot flood the page.
    const std::int64_t wanted = quantity.toInt64Clamped();
    const std::int64_t count = std::clamp<std::int64_t>(wanted, 0, creature.parentMap->limitSlot);
    const PackageCreatureObject* package = defaultPackageOf(zone);
    for (std::int64_t n = 0; n < count; ++n) {
        const int id = GenerateID();
        GenerateID(id + 1);
        std::unique_ptr<CreatureInstanceSaved> instance;
        if (package != nullptr) {
            instance = std::make_unique<PackageCreatureInstanceSaved>(
                std::to_string(id), package->itemID, creature.itemID);
        } else {
            instance = std::make_unique<CreatureInstanceSaved>(std::to_string(id), creature.itemID);
        }
        instance->mapParent = page;
        if (database.placeCreature(std::move(instance), zone) == nullptr) return;
    }
}

// --- level and purchase count ---

int GameManager::getLevelItem(const std::string& item) {
    const BaseItemGame* entry = GameDatabase::Instance().getItemInventory(item);
    if (entry == nullptr) return 0;
    if (entry->categoryItem == CategoryItem::CREATURE) {
        const CreatureInfoSaved* info = Database().getCreatureInfo(item);
        return info != nullptr ? info->Level() : 0;
    }
    if (entry->categoryItem == CategoryItem::COMMON) {
        const BaseItemGameInstanced* record = Database().getItem(item);
        return record != nullptr ? record->CurrentLevel() : 0;
    }
    return 0;
}

int GameManager::getNumberBoughtItem(const std::string& item) {
    const BaseItemGame* entry = GameDatabase::Instance().getItemInventory(item);
    if (entry == nullptr) return 0;
    if (entry->categoryItem == CategoryItem::CREATURE) {
        CreatureInfoSaved* info = Database().getCreatureInfo(item);
        return info != nullptr ? info->BoughtNumber() : 0;
    }
    if (entry->categoryItem == CategoryItem::COMMON) {
        const BaseItemGameInstanced* record = Database().getItem(item);
        return record != nullptr ? record->boughtNumber : 0;
    }
    return 0;
}

// --- event steps ---

void GameManager::incomeFactorsOnTime(TimeEvent& event) {
    TimeCounterInfo* timer = event.timeInfo;
    if (timer == nullptr) return;
    const std::string& id = timer->id;
    IncomeHud* hud = IncomeHud::current();
    // Shows (or hides) one boost's label, and lets the event's timer go once it has run out.
    // Only a boost that has itself run out goes: the boost in force may be a stronger one that
    // is over while this one still runs. The timer stays alive to the end of the event (its
    // walk holds it), so nothing below reads a removed timer.
    using Show = void (IncomeHud::*)(bool);
    using Write = void (IncomeHud::*)(const std::string&);
    auto label = [&](const BoostInForce& inForce, Show show, Write write) {
        const bool running = inForce.secondsLeft > 0.0f;
        if (hud != nullptr) {
            (hud->*show)(running);
            if (running) (hud->*write)(TimeFormat::toHourMinuteSecond(inForce.secondsLeft));
        }
        if (!running && IncomeBoosts::hasNothingLeft(*timer)) Database().removeTime(timer);
    };

    if (contains(id, "SuperInCome")) {
        label(getFactorIncome(), &IncomeHud::showTimeXInCome, &IncomeHud::setTimeXInCome);
    }
    if (hud != nullptr) refreshIncomeButton(*hud);
    if (contains(id, "DiscountCreature")) {
        label(getPercentDiscount(), &IncomeHud::showTimeDisCountCreature,
              &IncomeHud::setTimeDisCountCreature);
    }
    if (contains(id, "ReduceTimeEgg")) {
        label(getPercentReduceTimeEgg(), &IncomeHud::showTimeEggReduce,
              &IncomeHud::setTimeEggReduce);
    }
}

void GameManager::incomeFactorsOnRemoveTime(RemoveTimeEvent& /*event*/) {
    if (IncomeHud* hud = IncomeHud::current()) refreshIncomeButton(*hud);
}

void GameManager::refreshIncomeButton(IncomeHud& hud) {
    const float factor = getFactorIncome().value;
    hud.setFactorGoldToBuy(factor < 2.0f ? "x2" : "x4");
    // Once the income is quadrupled there is nothing stronger to buy.
    hud.factorGoldToBuyActive("LimitFactor", factor < 4.0f);
}

void GameManager::bankOnInventory(GameDatabaseInventoryEvent& event) {
    const BaseItemGameInstanced* changed = event.item;
    if (changed == nullptr || changed->item == nullptr) return;
    const std::string bankID = changed->item->itemID;
    if (!contains(bankID, "CoinBank")) return;

    BaseItemGameInstanced* bank = Database().getItem(bankID);
    if (bank == nullptr) return;
    const double change = StringUtils::toDouble(changed->changeQuantity);
    if (change <= 0.0) return;
    // The bank holds seconds of income; the first 300 of them earn at the boosted rate.
    const std::int32_t q = StringUtils::toInt(bank->quantity);
    std::int64_t factor = 1;
    if (q <= 300) factor = IncomeBoosts::wholeFactor(getFactorIncome().value);
    const BigAmount perSecond = amountFromText(getTotalGoldGrowthCurrentZone()) * factor;

    // The bank is emptied at the end of the frame, once every listener has seen this change.
    // It gives up at most what it still holds then, and the coins paid are those of the
    // seconds taken out: two rises in one frame each see the whole bank, and must not pay the
    // first one twice. The records are looked up again: nothing here holds on to them.
    auto emptyBank = [bankID, q]() -> std::int32_t {
        GameManager* self = GameManager::Instance();
        if (self == nullptr) return 0;
        BaseItemGameInstanced* record = self->Database().getItem(bankID);
        if (record == nullptr) return 0;
        const std::int32_t taken = std::clamp(StringUtils::toInt(record->quantity), 0, q);
        if (taken > 0) record->addQuantity(BigAmount(-taken), true);
        return taken;
    };

    IncomeHud* hud = IncomeHud::current();
    const bool small = change < GameDatabase::Instance().timeMinToShowBoxBank;
    if (small || hud == nullptr) {
        // A short stay is paid at once; so is a long one when there is no bank box to pay it,
        // so the coins never leave the bank without reaching the player.
        actionOnEndFrame([emptyBank, perSecond] {
            const std::int32_t taken = emptyBank();
            GameManager* self = GameManager::Instance();
            if (taken <= 0 || self == nullptr) return;
            if (BaseItemGameInstanced* coin = self->Database().getItem("Coin")) {
                coin->addQuantity(perSecond * BigAmount(taken), true);
            }
        });
        return;
    }
    const BigAmount coins = perSecond * BigAmount(q);
    if (coins > BigAmount(0)) hud->showBoxBank(coins.toString());
    actionOnEndFrame([emptyBank] { emptyBank(); });
}

}  // namespace Mub
