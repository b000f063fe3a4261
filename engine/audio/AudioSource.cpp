/*
 * Plays a clip on the shared audio device, tracking one voice at a time. play() stores the voice
 * id with the AudioSystem generation it came from, and the other methods reach the device through
 * deviceOfVoice(), which answers null when that pair no longer holds. Volume changes go to the
 * current voice at once and are kept for later plays.
 */
#include "engine/audio/AudioSource.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

void AudioSource::setVolume(float volume) {
    volume_ = clampVolume(volume);
    if (AudioDevice* device = deviceOfVoice()) device->setVolume(voice_, heardVolume());
}

void AudioSource::play() {
    if (!clip_) {
        log().warn("audio: source on \"{}\" has no clip to play", gameObject().name());
        return;
    }
    if (!isLive()) {
        log().warn("audio: source on \"{}\" is switched off and cannot play", gameObject().name());
        return;
    }
    // Must come before voice_ is overwritten; otherwise a looping voice would play on with nothing
    // left here to stop it.
    stop();
    AudioSystem& system = AudioSystem::of(engine());
    voice_ = system.device().play(clip_, heardVolume(), loop_);
    generation_ = system.generation();
    ++playCount_;
}

void AudioSource::stop() {
    if (AudioDevice* device = deviceOfVoice()) device->stop(voice_);
    voice_ = AudioDevice::kNoVoice;
}

bool AudioSource::isPlaying() const {
    const AudioDevice* device = deviceOfVoice();
    return device != nullptr && device->isPlaying(voice_);
}

double AudioSource::time() const {
    const AudioDevice* device = deviceOfVoice();
    return device != nullptr ? device->position(voice_) : 0.0;
}

void AudioSource::onDisable() {
    stop();
    // A pause seen while live must not leave a later play silent.
    muted_ = false;
}

void AudioSource::onDestroy() {
    stop();
}

void AudioSource::onApplicationPause(bool paused) {
    muted_ = paused;
    if (AudioDevice* device = deviceOfVoice()) device->setVolume(voice_, heardVolume());
}

// A changed generation makes the stored id stale, so it is never passed to a device that didn't
// issue it.
AudioDevice* AudioSource::deviceOfVoice() const {
    if (voice_ == AudioDevice::kNoVoice) return nullptr;
    AudioSystem* system = engine().findExtension<AudioSystem>();
    if (system == nullptr || system->generation() != generation_) return nullptr;
    return &system->device();
}

}  // namespace engine
