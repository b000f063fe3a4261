/*
 * Limits volumes, testing for finiteness first because std::clamp lets NaN through.
 */
#include "engine/audio/AudioDevice.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

AudioDevice::~AudioDevice() = default;

float clampVolume(float volume) {
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

}  // namespace engine
