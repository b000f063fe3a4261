/*
 * Works out load progress, capped at 1, and records each failure as both a count and a message.
 */
#include "engine/assets/AssetGroup.hpp"

#include <algorithm>

namespace engine {

float AssetGroup::progress() const {
    if (total_ == 0) return 1.0f;
    return std::min(1.0f, static_cast<float>(finished()) / static_cast<float>(total_));
}

void AssetGroup::addFailure(std::string error) {
    ++failures_;
    errors_.push_back(std::move(error));
}

}  // namespace engine
