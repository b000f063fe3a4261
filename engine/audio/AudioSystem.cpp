/*
 * Keeps one AudioDevice in place from construction on, a headless one when none is given, moves
 * its clock from an input-stage hook, and hands the clamped listener's volume to each new device.
 */
#include "engine/audio/AudioSystem.hpp"

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/HeadlessAudioDevice.hpp"

namespace engine {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
    // Comes before the hook, which uses device_ without a null check.
    setDevice(nullptr);
    hook_ = engine_.addStageHook(Stage::Input,
                                 [this] { device_->advance(engine_.time().unscaledDeltaTime); });
}

AudioSystem::~AudioSystem() {
    engine_.removeStageHook(hook_);
}

void AudioSystem::setDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) {
        auto headless = std::make_unique<HeadlessAudioDevice>();
        headless_ = headless.get();
        device = std::move(headless);
    } else {
        headless_ = dynamic_cast<HeadlessAudioDevice*>(device.get());
    }
    device_ = std::move(device);
    device_->setListenerVolume(listenerVolume_);
    // The constructor comes through here too, so the first device has generation 1.
    ++generation_;
}

void AudioSystem::setListenerVolume(float volume) {
    listenerVolume_ = clampVolume(volume);
    device_->setListenerVolume(listenerVolume_);
}

}  // namespace engine
