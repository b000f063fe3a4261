/*
 * Plays clips through SDL_mixer, whose channels are reused while voice ids are not. A play()
 * converts the clip or takes the cached chunk, starts it on an idle channel and records the voice
 * as that channel's owner. The mixer decides when a sound has ended; advance() only estimates
 * positions, drops ended voices and then frees conversions whose clip is gone. Since a finished
 * voice stays listed until the next advance(), calls that touch a channel first ask isPlaying()
 * whether the voice still holds it.
 */
#include "engine/audio/SdlAudioDevice.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/audio/AudioClip.hpp"
#include "engine/log/Log.hpp"

namespace engine {

namespace {

constexpr int kOutputFrequency = 44100;
constexpr int kOutputChannels = 2;
// Small enough that a tap is heard at once, large enough not to stutter on a busy frame.
constexpr int kOutputChunk = 1024;
constexpr int kFirstMixerChannels = 16;
constexpr int kMostMixerChannels = 256;

// Set by the constructor and cleared at the end of the destructor, so open() can refuse a second
// device.
bool deviceOpen = false;

// Opens the audio subsystem and then the mixer, undoing the first when the second fails, so a
// failed try leaves nothing open and can be repeated with another driver.
bool tryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kOutputFrequency, AUDIO_S16SYS, kOutputChannels, kOutputChunk) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

// One clip in the output's format. The chunk points into `data` without copying it, so both must
// live equally long; the destructor frees the chunk while the buffer still exists. The weak
// reference lets the clip die while its conversion is cached.
struct SdlAudioDevice::Converted {
    std::weak_ptr<const AudioClip> clip;
    std::vector<Uint8> data;
    Mix_Chunk* chunk = nullptr;

    Converted() = default;
    Converted(const Converted&) = delete;
    Converted& operator=(const Converted&) = delete;
    ~Converted() {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
};

bool openSdlAudioWithFallback(bool& fellBack) {
    fellBack = false;
    if (tryOpen()) return true;
    // Copied now, because the second try can overwrite SDL's error text.
    const std::string why = SDL_GetError();
    // The hint outranks SDL_AUDIODRIVER only with override priority; it is reset afterwards so
    // the next open tries the real output again.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool opened = tryOpen();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened) {
        log().error("audio: no output opens ({}), not even SDL's dummy driver ({})", why,
                    SDL_GetError());
        return false;
    }
    fellBack = true;
    static std::once_flag told;
    std::call_once(told, [&why] {
        log().warn("audio: no sound output could be opened ({}); the game plays silently", why);
    });
    return true;
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open() {
    if (deviceOpen) {
        log().error("audio: an SDL audio device is already open");
        return nullptr;
    }
    bool fellBack = false;
    if (!openSdlAudioWithFallback(fellBack)) return nullptr;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The mixer may have opened with other values than those asked for, so clips are converted to
    // what it reports.
    Mix_QuerySpec(&frequency, &format, &channels);
    return std::unique_ptr<SdlAudioDevice>(
        new SdlAudioDevice(frequency, format, channels, fellBack));
}

SdlAudioDevice::SdlAudioDevice(int frequency, unsigned short format, int channels, bool fellBack)
    : frequency_(frequency), format_(format), outputChannels_(channels), fellBack_(fellBack) {
    deviceOpen = true;
    mixerChannels_ = Mix_AllocateChannels(kFirstMixerChannels);
    // channelOwner_ has one entry per mixer channel at all times; startChannel() grows both
    // together.
    channelOwner_.assign(static_cast<std::size_t>(mixerChannels_), kNoVoice);
    log().info("audio: {} at {} Hz, {} channels", name(), frequency_, outputChannels_);
}

SdlAudioDevice::~SdlAudioDevice() {
    // The order matters: channels stop before the chunks they read are freed with converted_, and
    // the chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    voices_.clear();
    converted_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

std::string SdlAudioDevice::name() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::string("sdl:") + (driver ? driver : "none");
}

Mix_Chunk* SdlAudioDevice::chunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = converted_.find(clip.get());
    // The key is a bare address, which a new clip may get after an old one died; an expired entry
    // is therefore converted again instead of playing the old clip's sound.
    if (it != converted_.end() && !it->second->clip.expired()) return it->second->chunk;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()),
                          clip->frequency(), format_, static_cast<Uint8>(outputChannels_),
                          frequency_) < 0) {
        log().error("audio: clip \"{}\" cannot be converted for the output: {}", clip->name(),
                    SDL_GetError());
        return nullptr;
    }
    auto made = std::make_unique<Converted>();
    made->clip = clip;
    const std::size_t bytes = clip->samples().size() * sizeof(std::int16_t);
    // SDL converts in place and may need more room on the way than the samples take, hence
    // len_mult. For example, 1000 mono samples fill 2000 bytes and become 4000 in 16-bit stereo at
    // the same rate; len_cvt then gives the final size.
    made->data.resize(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(made->data.data(), clip->samples().data(), bytes);
    if (cvt.needed) {
        cvt.buf = made->data.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            log().error("audio: clip \"{}\" failed to convert: {}", clip->name(), SDL_GetError());
            return nullptr;
        }
        made->data.resize(static_cast<std::size_t>(cvt.len_cvt));
    } else {
        made->data.resize(bytes);
    }
    made->chunk = Mix_QuickLoad_RAW(made->data.data(), static_cast<Uint32>(made->data.size()));
    if (made->chunk == nullptr) {
        log().error("audio: clip \"{}\" cannot be handed to the mixer: {}", clip->name(),
                    Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = made->chunk;
    // May replace an expired entry and free its chunk. No voice still uses that one, since each
    // voice holds a share of its clip.
    converted_[clip.get()] = std::move(made);
    return chunk;
}

int SdlAudioDevice::startChannel(Mix_Chunk* chunk, bool loop, float volume) {
    for (;;) {
        // Takes the lowest idle channel. When all are busy the count doubles, 16 to 32 and so on
        // up to 256, and the search runs again over the new channels.
        for (int ch = 0; ch < mixerChannels_; ++ch) {
            if (Mix_Playing(ch) != 0) continue;
            // The volume goes on before the channel starts, so no buffer is mixed at the old one.
            Mix_Volume(ch,
                       static_cast<int>(std::lround(volume * listenerVolume_ * MIX_MAX_VOLUME)));
            return Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
        }
        if (mixerChannels_ >= kMostMixerChannels) return -1;
        mixerChannels_ = Mix_AllocateChannels(mixerChannels_ * 2);
        channelOwner_.resize(static_cast<std::size_t>(mixerChannels_), kNoVoice);
    }
}

AudioDevice::VoiceId SdlAudioDevice::play(std::shared_ptr<const AudioClip> clip, float volume,
                                          bool loop) {
    if (!clip) {
        log().warn("audio: asked to play no clip");
        return kNoVoice;
    }
    // An id is used up even when the play fails below, so no id ever stands for two sounds.
    const VoiceId id = nextId_++;
    // An empty clip is over before it starts: a voice that has already ended.
    if (clip->samples().empty()) return id;
    Mix_Chunk* chunk = chunkFor(clip);
    if (chunk == nullptr) return kNoVoice;

    Voice voice{-1, clip, chunk, clampVolume(volume), loop, 0.0};
    voice.channel = startChannel(chunk, loop, voice.volume);
    // Only voices with a real channel enter voices_, so isPlaying() can index channelOwner_
    // without checking for -1.
    if (voice.channel < 0) {
        log().warn("audio: clip \"{}\" not played: {}", clip->name(), Mix_GetError());
        return kNoVoice;
    }
    channelOwner_[static_cast<std::size_t>(voice.channel)] = id;
    voices_.emplace(id, std::move(voice));
    return id;
}

void SdlAudioDevice::stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // The voice may have ended and its channel gone to a newer one; halting unchecked would cut
    // that sound off.
    if (isPlaying(voice)) Mix_HaltChannel(it->second.channel);
    voices_.erase(it);
}

void SdlAudioDevice::setVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = clampVolume(volume);
    if (isPlaying(voice)) applyVolume(it->second);
}

bool SdlAudioDevice::isPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    const int ch = it->second.channel;
    // Both tests are needed: the channel may be sounding for a later voice, or still name this
    // voice after it fell silent.
    return channelOwner_[static_cast<std::size_t>(ch)] == voice && Mix_Playing(ch) != 0;
}

double SdlAudioDevice::position(VoiceId voice) const {
    if (!isPlaying(voice)) return 0.0;
    return voices_.at(voice).position;
}

void SdlAudioDevice::setListenerVolume(float volume) {
    listenerVolume_ = clampVolume(volume);
    for (const auto& [id, voice] : voices_) {
        if (isPlaying(id)) applyVolume(voice);
    }
}

void SdlAudioDevice::applyVolume(const Voice& voice) const {
    // Both volumes are within 0..1, so the product stays within the mixer's range: 0.5 times 0.5
    // gives 32 of 128.
    const float heard = voice.volume * listenerVolume_;
    Mix_Volume(voice.channel, static_cast<int>(std::lround(heard * MIX_MAX_VOLUME)));
}

void SdlAudioDevice::advance(double realSeconds) {
    // A bad step counts as 0 instead of returning early, so ended voices and unused conversions
    // are still cleared.
    const double dt = std::isfinite(realSeconds) && realSeconds > 0.0 ? realSeconds : 0.0;
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!isPlaying(it->first)) {
            it = voices_.erase(it);
            continue;
        }
        Voice& v = it->second;
        const double length = v.clip->length();
        v.position += dt;
        if (v.position >= length) {
            // A one-shot waits at its full length until the mixer reports the channel idle; a loop
            // wraps, so 2.4 s plus 0.3 s in a 2.5 s clip gives 0.2 s.
            v.position = v.loop && length > 0.0 ? std::fmod(v.position, length) : length;
        }
        ++it;
    }
    // Runs after the loop, because erasing an ended voice may drop the last share of its clip.
    pruneConverted();
}

void SdlAudioDevice::pruneConverted() {
    for (auto it = converted_.begin(); it != converted_.end();) {
        if (it->second->clip.expired()) {
            it = converted_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
