#pragma once

// Writing a finished buffer to disk: 16-bit PCM WAV for the short effects (no decoder work
// on a tap), Ogg Vorbis for the music (a long loop would be megabytes as WAV).

#include <filesystem>

#include "Synth.hpp"

namespace soundgen {

// Writes `b` as a mono 16-bit WAV file; returns false when the file cannot be written.
bool writeWav(const Buffer& b, const std::filesystem::path& file);
// Encodes `b` as a mono Ogg Vorbis file at `quality` (-0.1 .. 1); returns false on failure.
// The stream's serial number is fixed so each build writes the same bytes.
bool writeOgg(const Buffer& b, const std::filesystem::path& file, float quality);

}  // namespace soundgen
