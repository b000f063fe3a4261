#pragma once

// What the driver reads out of a running game and the few set-up changes it makes in it, all
// through the game's own objects (the game manager, its database, the timer service and the
// save store), never through private hooks. Each function answers the fields of one command's
// JSON answer (see docs/driver.md) and throws CommandError when the game cannot answer.

#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Engine;
}

namespace mubdriver {

// Tells whether the readiness counter "Main" of `engine`'s game is ready.
bool mainReady(engine::Engine& engine);

// Returns the whole picture: readiness, the chosen zone, the player's database as it is
// saved, the loose settings, and every live timer.
nlohmann::json stateJson(engine::Engine& engine);

// Returns the quantity and level of `id`: an owned common item, or the creatures or packages
// of that kind standing in the chosen zone. Throws for an ID the catalogue does not know.
nlohmann::json itemJson(const std::string& id);

// Adds `amount` (an amount text, short forms and a sign allowed) to `id` the way the game
// does: a common item's record, or packages of that kind placed in the chosen zone. Throws
// for an unknown ID or an amount that is not one.
nlohmann::json giveItem(const std::string& id, const std::string& amount);

// Saves the game now, as the HUD's save does.
nlohmann::json saveNow();

}  // namespace mubdriver
