#pragma once

// Connects the catalogue's booster items and item modules to the booster kinds and modules
// here: running a booster item, describing it, and making the module an item carries.

namespace Mub {

// Registers the booster kinds and fills the booster hooks of catalogueServices()
// (executeBooster, describeBooster, makeMachine); with `replace` false, only those unset.
void installBoosterServices(bool replace);

}  // namespace Mub
