#pragma once

// The wait shared by the dialogs whose button plays a rewarded advertisement: the button is
// usable only while one is loaded, and while none is, the dialog asks for one to load, and
// asks again each time a load gives up, for as long as the dialog is open. Run as a routine
// of the dialog, so it ends when the dialog goes.

#include <functional>
#include <string>

#include "engine/scene/Routine.hpp"

namespace Mub {

// Calls `ready` once an advertisement for `placement` has loaded, asking the game manager to
// load one again after every load that gave up (each told to `gaveUp`, may be empty, before
// the next is asked for); gives up without calling `ready` as soon as `wanted` (may be empty)
// answers false, or when there is no game manager.
engine::Routine waitForRewardAd(std::string placement, std::function<bool()> wanted,
                                std::function<void()> ready, std::function<void()> gaveUp = {});

}  // namespace Mub
