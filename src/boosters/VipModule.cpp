/*
 * Turns holding the VIP item into lasting settings and timers, and pays crystals whenever the
 * period timer overruns. Adding the item changes the settings once and then goes on as an enable
 * does, while enables and record changes only set up the timers again. Removal takes back the same
 * settings and timers. The bonus share is stored apart from the total, so it can be subtracted
 * exactly even if the catalogue value differs by then.
 */
#include "boosters/VipModule.hpp"

#include <cmath>

#include "boosters/MachineSupport.hpp"
#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "economy/IncomeBoosts.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace Mub {

namespace {

constexpr const char* kBlockADS = "BlockADS";
constexpr const char* kBonusCrystal = "BonusCrystal";
// The VIP's own share of the BonusCrystal total, kept so that replacing or removing it leaves the
// rest of the total alone.
constexpr const char* kBonusCrystalVip = "BonusCrystalVip";

}  // namespace

VipModule::VipModule(const nlohmann::json& fields)
    : quantityCrystal(machines::field<int>(fields, "quantityCrystal", 0)),
      discountCrystal(machines::field<float>(fields, "discountCrystal", 0.0f)),
      timeClaimCrystal(machines::field<int>(fields, "timeClaimCrystal", 86400)) {}

void VipModule::onEnable(BaseItemGameInstanced& itemSlot) {
    startVip(itemSlot.itemID);
    KepaEngine::Tools::KpEventManager::AddListener<TimeEvent>(this);
}

void VipModule::onAdded(BaseItemGameInstanced& itemSlot) {
    // A count, not a flag: removal takes off one, so a block counted by something else stays.
    GameManager::saveSetting(kBlockADS, GameManager::loadSetting<int>(kBlockADS, 0) + 1);
    const float previous = GameManager::loadSetting<float>(kBonusCrystalVip, 0.0f);
    GameManager::saveSetting(kBonusCrystalVip, discountCrystal);
    // With a total of 0.5, an earlier share of 0.2 and a new one of 0.3, the total becomes 0.6.
    GameManager::saveSetting(kBonusCrystal, GameManager::loadSetting<float>(kBonusCrystal, 0.0f) -
                                                previous + discountCrystal);
    onEnable(itemSlot);
}

void VipModule::onDirtyChange(BaseItemGameInstanced& itemSlot) {
    startVip(itemSlot.itemID);
}

void VipModule::onRemoved(BaseItemGameInstanced& /*itemSlot*/) {
    GameManager::saveSetting(kBlockADS, GameManager::loadSetting<int>(kBlockADS, 0) - 1);
    // Read before the share is cleared below; with no share stored, the catalogue's value is
    // subtracted instead.
    float amount = GameManager::loadSetting<float>(kBonusCrystalVip, 0.0f);
    if (amount == 0.0f) amount = discountCrystal;
    GameManager::saveSetting(kBonusCrystalVip, 0.0f);
    GameManager::saveSetting(kBonusCrystal,
                             GameManager::loadSetting<float>(kBonusCrystal, 0.0f) - amount);
    GameManager* game = GameManager::InstanceRaw();
    if (game == nullptr) return;
    GameDatabaseInstanced& database = game->Database();
    const std::string endless = IncomeBoosts::timerID(IncomeBoosts::kSuperIncome, 2.0f);
    // Only the endless timer, marked by the target -1 that startVip passes, is removed; a timed
    // boost under the same ID runs on.
    if (TimeCounterInfo* income = database.getTime(endless);
        income != nullptr && income->destinyIfHave == -1.0) {
        database.removeTime(income);
    }
    if (TimeCounterInfo* period = database.getTime(kTimer)) database.removeTime(period);
}

void VipModule::startVip(const std::string& vipID) {
    const int period = timeClaimCrystal;
    // The callback may run later, so it captures copies and looks the record up again.
    machines::whenMainReady([period, vipID] {
        GameManager* game = GameManager::InstanceRaw();
        if (game == nullptr) return;
        // The record also reports its fall to 0 as a change: a VIP that just ended must not
        // start paying again.
        const BaseItemGameInstanced* vip = game->Database().getItem(vipID);
        if (vip == nullptr || vip->QuantityBig().sign() <= 0) return;
        game->addFactorSuperIncome(2.0f, -1.0);
        machines::addTimer(TimeCounterInfo(kTimer, period));
    });
}

void VipModule::OnKpEvent(TimeEvent eventType) {
    TimeCounterInfo* timer = eventType.timeInfo;
    // The count must exceed the target; a count equal to it does not pay yet.
    if (timer == nullptr || timer->id != kTimer || !(timer->destinyIfHave < timer->counterTime)) {
        return;
    }
    machines::payCrystals(quantityCrystal);
    // However many periods passed (a long absence), this pays once; the next count starts
    // from what is left beyond the last whole period.
    const double counted = timer->counterTime;
    // With a period of 86400 and a count of 200000, 27200 is left over and firstTimeAdd moves on
    // by 172800, two whole periods. A period of 0 would make fmod return NaN, so then nothing is
    // left over.
    const double beyond = timeClaimCrystal > 0 ? std::fmod(counted, timeClaimCrystal) : 0.0;
    timer->firstTimeAdd += counted - beyond;
    GameManager::markDirty(GameManager::kTimeFile);
    ItemWithQuantity line;
    line.typePayment = TypePayment::Normal;
    line.item = GameDatabase::Instance().getItemInventory("Crystal");
    line.quantity = std::to_string(quantityCrystal);
    machines::showReceived({line}, "Reward");
}

}  // namespace Mub
