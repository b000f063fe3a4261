#pragma once

// InventorySlot shows one owned item on screen: its quantity (and cap), the fill and time of
// its restore, "FULL" at the cap. The HUD's coin, crystal and ticket counters are slots.

#include <string>

#include "engine/scene/Component.hpp"

namespace Mub {

class InventorySlot : public engine::Component {
  public:
    // The item this slot shows.
    std::string itemID;
    const std::string& ItemID() const { return itemID; }
};

}  // namespace Mub
