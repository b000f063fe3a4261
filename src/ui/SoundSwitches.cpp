/*
 * Stores switches as the integers 1 and 0, saved on every write; an absent key reads as on.
 */
#include "ui/SoundSwitches.hpp"

#include "engine/save/PlayerPrefs.hpp"

namespace Mub {

bool PrefsSoundSwitches::read(const std::string& key) const {
    return prefs_.getInt(key, 1) == 1;
}

void PrefsSoundSwitches::write(const std::string& key, bool on) {
    prefs_.setInt(key, on ? 1 : 0);
    prefs_.save();
}

}  // namespace Mub
