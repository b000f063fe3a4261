#pragma once

// StripStatusBar is the status bar under an entry of a box's strip (a kind of the tree in the
// new-creature box, a page of the zone in the new-era box): the bar shows one of three pictures,
// for the entry the box is about, for one already open, and for one still closed. The strips'
// entries inherit it, so each keeps its bar and pictures under the same names; it owns only
// the picture names and a reference to the bar.

#include <string>

#include "engine/scene/Ref.hpp"

namespace engine {
class Sprite;
}

namespace Mub {

struct StripStatusBar {
    engine::Ref<engine::Sprite> statusbar;
    std::string colorBarPrevious = "UI/StatusPrevious";
    std::string colorBarCurrent = "UI/StatusCurrent";
    std::string ColorBarlocked = "UI/StatusLocked";

    // Puts on the bar the current picture when `current`, else the previous one when
    // `unlocked`, else the locked one; does nothing without a bar.
    void showStatus(bool current, bool unlocked) const;
};

}  // namespace Mub
