#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

// What plays sounds: the loudspeaker through SDL_mixer in the window app, or a headless
// device that plays nothing but keeps the same account (the driver and the tests). Audio
// sources talk only to this, so one AudioSource runs unchanged on either.
//
// - play() starts a voice: one clip from its start, at a volume, looping or not. The device
//   holds a share of the clip while the voice lives, so a clip may be released meanwhile.
// - A voice ends when it is stopped or, unless it loops, after the clip's length; afterwards
//   isPlaying() answers false and the other calls ignore it. Ids are never reused.
// - Volumes are 0..1 (clamped); what is heard is the voice's volume times the listener's.
// - advance() is the device's clock: the engine's real seconds of the frame. The headless
//   device moves its voices only through it; SDL's mixer runs on its own thread and uses it
//   only to keep positions and to free what finished.
// Main thread only.
class AudioDevice {
  public:
    using VoiceId = std::uint64_t;
    // The id that names no voice (play() answers it when it cannot play).
    static constexpr VoiceId kNoVoice = 0;

    virtual ~AudioDevice();

    // Returns a short name for logs and reports ("headless", "sdl:pulseaudio", "sdl:dummy").
    virtual std::string name() const = 0;
    // Starts `clip` from its beginning; returns the voice, or kNoVoice (logged) when it cannot.
    virtual VoiceId play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
    // Ends a voice; nothing happens for one that has ended.
    virtual void stop(VoiceId voice) = 0;
    // Sets a voice's volume (0..1).
    virtual void setVolume(VoiceId voice, float volume) = 0;
    // Tells whether a voice is still sounding.
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Returns how far a voice is into its clip, in seconds (0 for a voice that has ended).
    virtual double position(VoiceId voice) const = 0;
    // Sets the listener's volume (0..1), which scales every voice.
    virtual void setListenerVolume(float volume) = 0;
    // Moves the device's clock on by `realSeconds`; negative or non-finite counts as 0.
    virtual void advance(double realSeconds) = 0;

  protected:
    AudioDevice() = default;
};

// Clamps a volume to 0..1; anything not finite counts as 0.
float clampVolume(float volume);

}  // namespace engine
