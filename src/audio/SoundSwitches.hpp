#pragma once

// SoundSwitches is what the settings dialog flips: the player's sound-effects, music and
// vibration switches. The game's sound manager keeps them (SoundManagerSwitches, the dialog's
// default, which also announces each change and starts or stops the music); PrefsSoundSwitches
// keeps them
// straight in the player preferences under the manager's keys ("Sound", "Music",
// "Vibration": int 1 on, 0 off, default 1), for a dialog opened where no sound manager runs
// (tools, tests, the driver before sound starts).

#include <string>

namespace engine {
class PlayerPrefs;
}

namespace Mub {

class SoundSwitches {
  public:
    virtual ~SoundSwitches() = default;

    virtual bool SfxOn() const = 0;
    // Stores the sound-effects switch.
    virtual void SfxOn(bool on) = 0;
    virtual bool MusicOn() const = 0;
    // Stores the music switch.
    virtual void MusicOn(bool on) = 0;
    virtual bool Vibration() const = 0;
    // Stores the vibration switch.
    virtual void Vibration(bool on) = 0;
};

// The switches of the run's sound manager, looked up on every call; with no sound manager
// running they read as on and changes are dropped (logged).
class SoundManagerSwitches : public SoundSwitches {
  public:
    bool SfxOn() const override;
    void SfxOn(bool on) override;
    bool MusicOn() const override;
    void MusicOn(bool on) override;
    bool Vibration() const override;
    void Vibration(bool on) override;
};

// The switches in a preferences file; each change is written at once (a failed write is
// logged by the preferences and retried at their next save).
class PrefsSoundSwitches : public SoundSwitches {
  public:
    static constexpr const char* kSoundKey = "Sound";
    static constexpr const char* kMusicKey = "Music";
    static constexpr const char* kVibrationKey = "Vibration";

    // Reads and writes `prefs`, which must outlive this object.
    explicit PrefsSoundSwitches(engine::PlayerPrefs& prefs) : prefs_(prefs) {}

    bool SfxOn() const override { return read(kSoundKey); }
    void SfxOn(bool on) override { write(kSoundKey, on); }
    bool MusicOn() const override { return read(kMusicKey); }
    void MusicOn(bool on) override { write(kMusicKey, on); }
    bool Vibration() const override { return read(kVibrationKey); }
    void Vibration(bool on) override { write(kVibrationKey, on); }

  private:
    bool read(const std::string& key) const;
    void write(const std::string& key, bool on);

    engine::PlayerPrefs& prefs_;
};

}  // namespace Mub
