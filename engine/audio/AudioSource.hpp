#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioDevice.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class AudioClip;

// A sound emitter on a scene object: one clip, its volume and loop flag, played through the
// engine's AudioSystem on whatever device it has (loudspeaker or headless, same code).
//
// Contract:
// - play() starts the clip from its start (restarting it when it was playing); without a clip
//   nothing plays. The loop flag is read when play() starts.
// - isPlaying() is the device's answer: a one-shot stops being played once its length has
//   gone by in real time.
// - The sound stops when the source stops being live (its object switched off or destroyed,
//   or the component disabled); switching it back on does not restart it.
// - While the application is paused the source is muted; it plays on where it is after.
// Owns nothing but a share of its clip and the id of its voice.
class AudioSource : public Component {
  public:
    AudioSource() = default;

    // Returns the clip, or none.
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Sets the clip to play next; a sound that is playing goes on until stopped.
    void setClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    // Returns the volume (0..1, 1 at first).
    float volume() const { return volume_; }
    // Sets the volume, clamped to 0..1; a playing sound follows at once.
    void setVolume(float volume);
    // Returns whether the clip loops.
    bool loop() const { return loop_; }
    // Sets whether the clip loops, from the next play() on.
    void setLoop(bool loop) { loop_ = loop; }

    // Starts the clip from its start; does nothing (logged) without a clip or when not live.
    void play();
    // Stops the sound; nothing happens when none plays.
    void stop();
    // Tells whether the clip is sounding.
    bool isPlaying() const;
    // Returns how far the sound is into its clip, in seconds (0 when none plays).
    double time() const;
    // Returns how many times play() started the clip, so a timer set for one play can tell
    // that the source has been played again since.
    std::uint64_t playCount() const { return playCount_; }

  protected:
    void onDisable() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;

  private:
    // Returns the device when the voice belongs to it; none after a device swap.
    AudioDevice* deviceOfVoice() const;
    float heardVolume() const { return muted_ ? 0.0f : volume_; }

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool muted_ = false;
    AudioDevice::VoiceId voice_ = AudioDevice::kNoVoice;
    std::uint64_t generation_ = 0;
    std::uint64_t playCount_ = 0;
};

}  // namespace engine
