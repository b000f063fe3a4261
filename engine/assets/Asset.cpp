/*
 * Stamps an asset's identity in one step, leaving its display name as it was.
 */
#include "engine/assets/Asset.hpp"

namespace engine {

Asset::~Asset() = default;

void Asset::setIdentity(std::string address, std::string kind, std::vector<std::string> labels) {
    address_ = std::move(address);
    kind_ = std::move(kind);
    labels_ = std::move(labels);
}

}  // namespace engine
