/*
 * Gives each new address a fresh shared slot and converts references to and from JSON, with null
 * standing for the empty address in both directions.
 */
#include "engine/assets/AssetReference.hpp"

#include <nlohmann/json.hpp>

namespace engine {

AssetReference::AssetReference() : slot_(std::make_shared<Slot>()) {}

AssetReference::AssetReference(std::string address)
    : address_(std::move(address)), slot_(std::make_shared<Slot>()) {}

void AssetReference::setAddress(std::string address) {
    address_ = std::move(address);
    // Replaced rather than cleared, since copies still naming the old address share that slot.
    slot_ = std::make_shared<Slot>();
}

void from_json(const nlohmann::json& j, AssetReference& reference) {
    if (j.is_null()) {
        reference.setAddress({});
        return;
    }
    reference.setAddress(j.get<std::string>());
}

void to_json(nlohmann::json& j, const AssetReference& reference) {
    if (reference.hasAddress()) {
        j = reference.address();
    } else {
        j = nullptr;
    }
}

}  // namespace engine
