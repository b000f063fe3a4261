/*
 * Looks up atlas members by linear scan in file order, passing over null entries.
 */
#include "engine/assets/BasicAssets.hpp"

namespace engine {

std::shared_ptr<Asset> AtlasAsset::find(const std::string& name) const {
    for (const auto& member : members_) {
        if (member && member->name() == name) return member;
    }
    return nullptr;
}

}  // namespace engine
