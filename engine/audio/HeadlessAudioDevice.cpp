/*
 * Simulates playback as bookkeeping: play() adds a voice to a map, advance() moves its position,
 * and a one-shot that reaches its clip's length is erased. Being in the map is what "playing"
 * means, so the other calls treat an unknown or ended id as silence.
 */
#include "engine/audio/HeadlessAudioDevice.hpp"

#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/log/Log.hpp"

namespace engine {

AudioDevice::VoiceId HeadlessAudioDevice::play(std::shared_ptr<const AudioClip> clip, float volume,
                                               bool loop) {
    if (!clip) {
        log().warn("audio: asked to play no clip");
        return kNoVoice;
    }
    // Ids only grow and the map is sorted by id, which is what makes voices() list the oldest
    // first.
    const VoiceId id = nextId_++;
    voices_.emplace(id, Voice{id, std::move(clip), clampVolume(volume), loop, 0.0});
    ++started_;
    return id;
}

void HeadlessAudioDevice::stop(VoiceId voice) {
    voices_.erase(voice);
}

void HeadlessAudioDevice::setVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = clampVolume(volume);
}

bool HeadlessAudioDevice::isPlaying(VoiceId voice) const {
    return voices_.contains(voice);
}

double HeadlessAudioDevice::position(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? v->position : 0.0;
}

void HeadlessAudioDevice::advance(double realSeconds) {
    // A NaN or infinite step would end every one-shot and leave a loop's position NaN for good.
    if (!std::isfinite(realSeconds) || realSeconds <= 0.0) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const double length = v.clip->length();
        v.position += realSeconds;
        if (v.position < length) {
            ++it;
        } else if (v.loop && length > 0.0) {
            // Keeps the overshoot: a 2 s loop at 1.75 s moved by 0.5 s lands at 0.25 s, and a step
            // longer than the clip wraps too.
            v.position = std::fmod(v.position, length);
            ++it;
        } else if (v.loop) {
            v.position = 0.0;  // a looping empty clip sounds forever, silently
            ++it;
        } else {
            it = voices_.erase(it);
        }
    }
}

std::vector<HeadlessAudioDevice::Voice> HeadlessAudioDevice::voices() const {
    std::vector<Voice> out;
    out.reserve(voices_.size());
    for (const auto& [id, v] : voices_)
        out.push_back(v);
    return out;
}

const HeadlessAudioDevice::Voice* HeadlessAudioDevice::find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace engine
