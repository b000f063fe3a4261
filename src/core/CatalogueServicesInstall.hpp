#pragma once

// Connects the read-only catalogue to the running game: fills every hook of
// catalogueServices() that the game answers (asset loads through the current engine, the
// "Main" readiness state, the player's item levels and purchase counts behind shop prices,
// show conditions of offers, the chosen zone's income and unlocked chain, random draws).
//
// The game start installs them before the catalogue is loaded (its initialisation already
// holds "Main" and loads creature art through them); the game manager fills in whatever is
// still unset when it awakes, so a game started any other way (a test, a tool) is wired too,
// and hooks a test put in place stay. The hooks look the game manager up on every call, so
// they are safe before it exists and after it is gone; until then they give the harmless
// answers of an unset hook (0, "0", an empty chain, not met).
//
// The booster hooks (executeBooster, describeBooster, makeMachine) are the booster modules'
// own (installBoosterServices); they come in the same way.

#include <string>

namespace Mub {

// Installs the game's answers into catalogueServices(), replacing what was there; calling it
// again changes nothing.
void installCatalogueServices();
// Installs the game's answer into every hook of catalogueServices() that is still unset.
void installMissingCatalogueServices();

// Tells whether the chosen zone's unlocked frontier has reached creature `goalMub` ("Mub"
// followed by a number): false when nothing is unlocked yet or there is no game manager.
bool chosenZoneReached(const std::string& goalMub);

}  // namespace Mub
