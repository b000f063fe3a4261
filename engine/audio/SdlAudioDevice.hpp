#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.hpp"

struct Mix_Chunk;

namespace engine {

// The loudspeaker: SDL_mixer on the default output. Each voice gets a mixer channel (more
// channels are made when every one is busy); each clip is converted to the device's format
// once, on its first play, and kept while anyone holds the clip.
//
// Opening never leaves the game without a device: when no output opens (a server with no
// sound card, a bad SDL_AUDIODRIVER), SDL's "dummy" driver is opened instead, which consumes
// sound in real time and plays it nowhere, and the game goes on silently; that is logged once
// per process. Only one SdlAudioDevice may be open at a time (the mixer is process-wide).
// Main thread only.
class SdlAudioDevice : public AudioDevice {
  public:
    // Opens the default output, else the dummy driver; returns none (logged) only when even
    // that fails or another SdlAudioDevice is open.
    static std::unique_ptr<SdlAudioDevice> open();
    // Closes the mixer and SDL's audio.
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Returns "sdl:" and the audio driver in use.
    std::string name() const override;
    // Returns whether the device fell back to the dummy driver.
    bool fellBack() const { return fellBack_; }
    // Returns the output frequency, in frames per second.
    int frequency() const { return frequency_; }

    VoiceId play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    bool isPlaying(VoiceId voice) const override;
    double position(VoiceId voice) const override;
    void setListenerVolume(float volume) override;
    void advance(double realSeconds) override;

  private:
    struct Converted;
    struct Voice {
        int channel = -1;
        std::shared_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
        float volume = 1.0f;
        bool loop = false;
        double position = 0.0;
    };

    SdlAudioDevice(int frequency, unsigned short format, int channels, bool fellBack);

    // Returns the clip in the device's format, converting it on first use; none on failure.
    Mix_Chunk* chunkFor(const std::shared_ptr<const AudioClip>& clip);
    // Starts chunk at `volume` on a free channel, making more channels when all are busy;
    // returns the channel, or -1 when none can be had.
    int startChannel(Mix_Chunk* chunk, bool loop, float volume);
    void applyVolume(const Voice& voice) const;
    // Frees converted clips that nobody holds any more.
    void pruneConverted();

    int frequency_;
    unsigned short format_;
    int outputChannels_;
    bool fellBack_;
    float listenerVolume_ = 1.0f;
    int mixerChannels_ = 0;
    VoiceId nextId_ = 1;
    std::map<VoiceId, Voice> voices_;
    std::vector<VoiceId> channelOwner_;  // the voice that last started on each channel
    std::map<const AudioClip*, std::unique_ptr<Converted>> converted_;
};

// Opens SDL's audio subsystem and the mixer on the default output, or on SDL's "dummy" driver
// when that fails; reports which through `fellBack`. Returns false (SDL left closed) only when
// both fail. Logs the fallback once per process. For SdlAudioDevice::open and its tests.
bool openSdlAudioWithFallback(bool& fellBack);

}  // namespace engine
