#pragma once

// Small game-wide helpers of Mub. (The creature price rule lives here too, with the creature
// shop.)

#include <string_view>

namespace Mub {

class MubUltis {
  public:
    // Stops every tween named `id` that is running in the current engine, without completing
    // it; does nothing when none is running or there is no engine.
    static void KillTween(std::string_view id);
};

}  // namespace Mub
