#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.hpp"

namespace engine {

// A sound, kind "audio": a WAV or Ogg Vorbis file decoded once, on the loading thread, into
// 16-bit samples that every audio device can play without touching the file again.
//
// Owns its samples: frames() frames of channels() interleaved signed 16-bit values at
// frequency() frames per second. Read-only once made, so the mixer's thread and the game may
// share it. length() is what the sound manager waits before a one-shot goes back to its pool.
class AudioClip : public Asset {
  public:
    // Makes a clip of `samples` (interleaved); a partial last frame is dropped. `frequency`
    // and `channels` below 1 count as 1.
    AudioClip(int frequency, int channels, std::vector<std::int16_t> samples);

    // Decodes WAV (PCM 8/16/24/32-bit or 32-bit float) or Ogg Vorbis `bytes`, told apart by
    // their first bytes; throws std::runtime_error saying why when they are neither or broken.
    static std::shared_ptr<AudioClip> decode(const std::string& bytes);
    // Decodes a WAV file; throws std::runtime_error when it is not one we can play.
    static std::shared_ptr<AudioClip> decodeWav(const std::string& bytes);
    // Decodes an Ogg Vorbis file; throws std::runtime_error when it is not one.
    static std::shared_ptr<AudioClip> decodeOgg(const std::string& bytes);
    // Makes a silent clip of `seconds` (negative counts as 0) named `name`, for tests and
    // placeholders.
    static std::shared_ptr<AudioClip> silence(double seconds, std::string name,
                                              int frequency = 22050);

    // Returns the frames per second.
    int frequency() const { return frequency_; }
    // Returns the channels per frame (1 mono, 2 stereo).
    int channels() const { return channels_; }
    // Returns the number of frames.
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    // Returns the length in seconds.
    double length() const { return static_cast<double>(frames()) / frequency_; }
    // Returns the interleaved samples.
    const std::vector<std::int16_t>& samples() const { return samples_; }

  private:
    int frequency_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

}  // namespace engine
