#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.hpp"

namespace engine {

// The device of the driver and the tests: plays nothing, but keeps an honest account of what
// would be heard. Each voice knows its clip, volume and loop flag; its position moves only by
// advance(), and a voice that does not loop ends once its position reaches the clip's length
// (a looping one wraps around). Owns its voices and a share of their clips.
class HeadlessAudioDevice : public AudioDevice {
  public:
    // One voice as the device sees it.
    struct Voice {
        VoiceId id = kNoVoice;
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
        bool loop = false;
        double position = 0.0;
    };

    std::string name() const override { return "headless"; }
    VoiceId play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    bool isPlaying(VoiceId voice) const override;
    double position(VoiceId voice) const override;
    void setListenerVolume(float volume) override { listenerVolume_ = clampVolume(volume); }
    void advance(double realSeconds) override;

    // Returns the voices still sounding, oldest first.
    std::vector<Voice> voices() const;
    // Returns the voice `voice`, or none when it has ended.
    const Voice* find(VoiceId voice) const;
    // Returns the listener's volume.
    float listenerVolume() const { return listenerVolume_; }
    // Returns how many voices were ever started.
    std::size_t started() const { return started_; }

  private:
    std::map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
    float listenerVolume_ = 1.0f;
    std::size_t started_ = 0;
};

}  // namespace engine
