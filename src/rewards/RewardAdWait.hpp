#pragma once

// The wait shared by the dialogs whose button plays a rewarded advertisement: the button is
// usable only while one is ready, and while none is, the dialog keeps asking for one for as
// long as it is open. Run as a routine of the dialog, so it ends when the dialog goes.

#include <functional>
#include <string>

#include "engine/scene/Routine.hpp"

namespace Mub {

// Calls `ready` once an advertisement for `placement` is ready (at once when one is), asking
// again every frame until then; gives up without calling it as soon as `wanted` answers false
// (the dialog closed) or there is no game manager.
engine::Routine waitForRewardAd(std::string placement, std::function<bool()> wanted,
                                std::function<void()> ready);

}  // namespace Mub
