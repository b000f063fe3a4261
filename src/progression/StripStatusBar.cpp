/*
 * Picks the bar's picture from two flags, with current winning over unlocked when both are set.
 */
#include "progression/StripStatusBar.hpp"

#include "engine/ui/Sprite.hpp"

namespace Mub {

void StripStatusBar::showStatus(bool current, bool unlocked) const {
    engine::Sprite* bar = statusbar.get();
    if (bar == nullptr) return;
    bar->setSpriteName(current ? colorBarCurrent : unlocked ? colorBarPrevious : ColorBarlocked);
}

}  // namespace Mub
