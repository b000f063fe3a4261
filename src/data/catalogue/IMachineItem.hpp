#pragma once

// A behaviour module attached to a catalogue item (VIP, upgrades, the merge counter). The
// player's record of the item tells it when the record is enabled, first owned, no longer
// owned, or otherwise changed. The catalogue only stores which module and its settings
// (MachineDesign); the modules themselves register a maker with the catalogue services.

#include <nlohmann/json.hpp>
#include <string>

namespace Mub {

class BaseItemGameInstanced;

class IMachineItem {
  public:
    virtual ~IMachineItem() = default;
    // Called when the record is enabled at start while it holds a quantity.
    virtual void onEnable(BaseItemGameInstanced& itemSlot) = 0;
    // Called when the quantity rises from an empty record.
    virtual void onAdded(BaseItemGameInstanced& itemSlot) = 0;
    // Called when the quantity falls to 0.
    virtual void onRemoved(BaseItemGameInstanced& itemSlot) = 0;
    // Called on any other change of the quantity, and after a change of the record's level.
    virtual void onDirtyChange(BaseItemGameInstanced& itemSlot) = 0;
};

// Which module an item carries and the module's own fields, as written in the catalogue.
struct MachineDesign {
    // One of "VipModule", "UpgradeItemLevelEgg", "UpgradeLimitSlot", "UpgradeTimeRestore",
    // "MixingScale"; empty when the item has no module.
    std::string kind;
    // The module's fields, e.g. {"quantityCrystal": 5, "discountCrystal": 0.2, ...}.
    nlohmann::json fields = nlohmann::json::object();

    bool empty() const { return kind.empty(); }
};

}  // namespace Mub
