#pragma once

// The VIP membership: while the player holds the VIP item, advertisements are blocked, crystal
// purchases carry a bonus, the income is doubled without end and a number of crystals is paid
// once per period (a day in the shipped catalogue).
//
// The module is made once per catalogue entry and keeps nothing of its own: what lasts lives
// in the loose settings ("BlockADS", "BonusCrystal", "BonusCrystalVip") and in two timers,
// the endless "[SuperInCome]2" and the period timer "vip". It listens to the timer events from
// the first enable or addition on; once the VIP is removed the "vip" timer is gone and nothing
// more happens.

#include <string>

#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "data/catalogue/IMachineItem.hpp"

namespace Mub {

class VipModule : public IMachineItem, public KepaEngine::Tools::KpEventListener<TimeEvent> {
  public:
    // ID of the period timer.
    static constexpr const char* kTimer = "vip";

    // Reads quantityCrystal, discountCrystal and timeClaimCrystal from the catalogue fields.
    explicit VipModule(const nlohmann::json& fields);

    // Crystals paid per period.
    int quantityCrystal = 0;
    // Bonus fraction on crystal purchases while VIP.
    float discountCrystal = 0.0f;
    // Seconds of one period.
    int timeClaimCrystal = 86400;

    // Starts the VIP routine and listens to the period timer.
    void onEnable(BaseItemGameInstanced& itemSlot) override;
    // Blocks advertisements once more, sets the crystal bonus (replacing what an earlier VIP
    // added, so it never counts twice), then as onEnable.
    void onAdded(BaseItemGameInstanced& itemSlot) override;
    // Lifts one advertisement block, takes the VIP's crystal bonus back and removes the
    // endless income and the period timer.
    void onRemoved(BaseItemGameInstanced& itemSlot) override;
    // Starts the VIP routine again (it re-targets the period timer).
    void onDirtyChange(BaseItemGameInstanced& itemSlot) override;

    // Pays the period's crystals when the "vip" timer passed its period, once however many
    // periods passed, and restarts it keeping the time beyond the last whole period.
    void OnKpEvent(TimeEvent eventType) override;

  private:
    // Once "Main" is ready, while the player still holds the VIP item `vipID`: the endless
    // doubled income, and the period timer aimed at timeClaimCrystal.
    void startVip(const std::string& vipID);
};

}  // namespace Mub
