/*
 * Answers and stores the sound switches through one of two back ends. The manager-backed methods
 * share a single lookup, whose flag makes only a dropped change log a warning, not a read. The
 * preferences-backed ones share one read and one write.
 */
#include "audio/SoundSwitches.hpp"

#include "audio/SoundManager.hpp"
#include "engine/log/Log.hpp"
#include "engine/save/PlayerPrefs.hpp"

namespace Mub {

using KepaEngine::Audio::SoundManager;

namespace {

SoundManager* manager(bool writing) {
    SoundManager* found = SoundManager::Instance();
    if (found == nullptr && writing) {
        engine::log().warn("settings: no sound manager runs, the switch is not stored");
    }
    return found;
}

}  // namespace

bool SoundManagerSwitches::SfxOn() const {
    SoundManager* m = manager(false);
    // With no manager the left side is already true, so m is not dereferenced.
    return m == nullptr || m->SfxOn();
}

void SoundManagerSwitches::SfxOn(bool on) {
    if (SoundManager* m = manager(true)) m->setSfxOn(on);
}

bool SoundManagerSwitches::MusicOn() const {
    SoundManager* m = manager(false);
    return m == nullptr || m->MusicOn();
}

void SoundManagerSwitches::MusicOn(bool on) {
    if (SoundManager* m = manager(true)) m->setMusicOn(on);
}

bool SoundManagerSwitches::Vibration() const {
    SoundManager* m = manager(false);
    return m == nullptr || m->Vibration();
}

void SoundManagerSwitches::Vibration(bool on) {
    if (SoundManager* m = manager(true)) m->setVibration(on);
}

bool PrefsSoundSwitches::read(const std::string& key) const {
    // Only 1 counts as on; a stored 2 would read as off, just like 0.
    return prefs_.getInt(key, 1) == 1;
}

void PrefsSoundSwitches::write(const std::string& key, bool on) {
    prefs_.setInt(key, on ? 1 : 0);
    prefs_.save();
}

}  // namespace Mub
