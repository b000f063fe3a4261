#pragma once

// The upgrades sold by the upgrade shop. Each raises one value of the chosen zone with the
// level of the player's upgrade record, and writes the upgrade dialog's text ("now => next")
// into the upgrade item's updateString:
//  - UpgradeItemLevelEgg: the level of the zone's egg, so eggs hatch a higher kind;
//  - UpgradeLimitSlot: the cap of an item's quantity (the bank's hours of income);
//  - UpgradeTimeRestore: the seconds of an item's restore step (the egg timer).
// None of them does anything when the upgrade is removed. A target the catalogue lacks
// changes nothing and leaves the text as it was.

#include <string>

#include "data/catalogue/IMachineItem.hpp"

namespace Mub {

class BaseItemGame;

class UpgradeItemLevelEgg : public IMachineItem {
  public:
    // Reads `egg` (the ID prefix of the zone's egg; the zone ID is appended).
    explicit UpgradeItemLevelEgg(const nlohmann::json& fields);

    std::string egg;

    void onEnable(BaseItemGameInstanced& itemSlot) override { start(itemSlot); }
    void onAdded(BaseItemGameInstanced& itemSlot) override { start(itemSlot); }
    void onRemoved(BaseItemGameInstanced& /*itemSlot*/) override {}
    void onDirtyChange(BaseItemGameInstanced& itemSlot) override { start(itemSlot); }

    // Once "Main" is ready: the egg's progress level follows the upgrade's level, and every
    // egg already standing in the zone that was laid at a lower level will hatch the kind of
    // this one (an egg bought in the creature shop keeps the kind it holds).
    void start(const BaseItemGameInstanced& itemSlot);
};

// The shared part of the limit and restore upgrades: the catalogue entry they upgrade.
class UpgradeOfItem : public IMachineItem {
  public:
    // Reads `itemUprade` and `varitantZone`.
    explicit UpgradeOfItem(const nlohmann::json& fields);

    std::string itemUprade;
    // The entry exists once per zone: the chosen zone's ID is appended.
    bool varitantZone = false;

    // Returns the ID of the upgraded entry for the chosen zone.
    std::string ItemUprade() const;

    void onEnable(BaseItemGameInstanced& itemSlot) override { execute(itemSlot); }
    void onAdded(BaseItemGameInstanced& itemSlot) override { execute(itemSlot); }
    void onRemoved(BaseItemGameInstanced& /*itemSlot*/) override {}
    void onDirtyChange(BaseItemGameInstanced& itemSlot) override { execute(itemSlot); }

    // Applies the upgrade's level to the target entry and writes the upgrade text.
    virtual void execute(const BaseItemGameInstanced& itemSlot) = 0;

  protected:
    // Returns the target entry, or none.
    const BaseItemGame* target() const;
};

class UpgradeLimitSlot : public UpgradeOfItem {
  public:
    using UpgradeOfItem::UpgradeOfItem;
    // The target's cap, and its record's level, follow the level (a full target fills on to
    // its new cap); the text shows the cap now and next as hours ("2.0H => 3.0H": the capped
    // quantity is seconds of income).
    void execute(const BaseItemGameInstanced& itemSlot) override;
};

class UpgradeTimeRestore : public UpgradeOfItem {
  public:
    using UpgradeOfItem::UpgradeOfItem;
    // The target's restore step follows the level; the text shows the seconds now and next.
    void execute(const BaseItemGameInstanced& itemSlot) override;
};

}  // namespace Mub
