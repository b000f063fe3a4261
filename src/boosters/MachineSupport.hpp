#pragma once

// Small pieces the item modules share: running an action once the game is ready, filing a
// timer, paying crystals, showing what the player just received, and reading the modules'
// catalogue fields.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "economy/ItemWithQuantity.hpp"

namespace Mub {

class GameManager;
class TimeCounterInfo;

namespace machines {

// Starts a routine on the game manager (so it goes on across scene loads) that waits, one
// frame at a time, until "Main" is ready and then calls `action`; nothing without a game
// manager.
void whenMainReady(std::function<void()> action);

// Files `timer` through the timer service (counting from now; an existing one of the same id
// only takes the new target), or straight into the player's database when there is no
// service. Returns the live timer, or none without a game manager.
TimeCounterInfo* addTimer(const TimeCounterInfo& timer);

// Adds `quantity` crystals to the player, raising the inventory event at once.
void payCrystals(int quantity);

// Shows the screen's reward dialog with `lines` under `title`; only logs them on a screen
// without one.
void showReceived(const std::vector<ItemWithQuantity>& lines, const std::string& title);

// Reads the field `key` of a module as T, or `fallback` (logged) when it is missing or of
// another type.
template <class T>
T field(const nlohmann::json& fields, const char* key, T fallback);

}  // namespace machines

}  // namespace Mub
