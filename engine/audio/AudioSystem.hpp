#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/Engine.hpp"

namespace engine {

class AudioDevice;
class HeadlessAudioDevice;

// The engine's sound output, an engine extension (`AudioSystem::of(engine)`): owns the audio
// device every AudioSource plays through and the listener's volume, the one global volume
// that scales everything heard.
//
// - A new system plays through a HeadlessAudioDevice; the window app hands it the loudspeaker
//   with setDevice() before the game starts. Swapping devices ends every voice of the old one.
// - At the input stage of every frame the device's clock moves on by the frame's real seconds,
//   so a sound lasts as long in real time whatever the game's time scale, and a one-shot has
//   ended by the time anything of that frame asks.
// Main thread only.
class AudioSystem {
  public:
    // Makes the system on a headless device and hooks it into the frame.
    explicit AudioSystem(Engine& engine);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Returns the system of `engine`, making it on first use.
    static AudioSystem& of(Engine& engine) { return engine.extension<AudioSystem>(); }

    // Returns the device sounds play through.
    AudioDevice& device() { return *device_; }
    // Plays through `device` from now on (none: a new headless device); the listener's volume
    // carries over.
    void setDevice(std::unique_ptr<AudioDevice> device);
    // Returns the device when it is the headless one, for tests and the driver; else none.
    HeadlessAudioDevice* headless() { return headless_; }
    // Counts device swaps, so a source can tell a voice of an older device.
    std::uint64_t generation() const { return generation_; }

    // Returns the listener's volume (0..1, 1 at first).
    float listenerVolume() const { return listenerVolume_; }
    // Sets the listener's volume, clamped to 0..1.
    void setListenerVolume(float volume);

  private:
    Engine& engine_;
    Engine::HookId hook_ = 0;
    std::unique_ptr<AudioDevice> device_;
    HeadlessAudioDevice* headless_ = nullptr;
    std::uint64_t generation_ = 0;
    float listenerVolume_ = 1.0f;
};

}  // namespace engine
