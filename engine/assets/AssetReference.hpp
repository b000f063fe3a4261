#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/assets/Asset.hpp"

namespace engine {

// A catalogue's or component's handle on one asset, named by its manifest address.
//
// Owns the address and a slot for the loaded asset. Copies share the slot: a reference copied
// out of a catalogue item sees the asset as soon as any copy (or the asset system on its
// behalf) has loaded it, which is what lets an async completion land safely after the
// original holder has gone. Setting a new address starts a fresh, empty slot.
// A reference is not thread-safe; it is used on the main thread only.
class AssetReference {
  public:
    // Makes an empty reference (no address, never loads).
    AssetReference();
    // Makes a reference to `address`, not loaded yet.
    explicit AssetReference(std::string address);

    // Returns the manifest address, empty when none is set.
    const std::string& address() const { return address_; }
    // Tells whether an address is set (an empty reference can't be loaded).
    bool hasAddress() const { return !address_.empty(); }
    // Points the reference at `address`; drops what was loaded for the old one.
    void setAddress(std::string address);

    // Tells whether the loaded asset is held.
    bool isLoaded() const { return slot_->asset != nullptr; }
    // Returns the loaded asset, or none before it is loaded.
    const std::shared_ptr<Asset>& asset() const { return slot_->asset; }
    // Returns the loaded asset as T, or none when not loaded or of another type.
    template <class T>
    std::shared_ptr<T> as() const {
        return std::dynamic_pointer_cast<T>(slot_->asset);
    }

    // Stores `asset` as loaded for every copy; the asset system calls it on completion and
    // tests may call it to hand a reference an asset made by hand.
    void setLoaded(std::shared_ptr<Asset> asset) { slot_->asset = std::move(asset); }
    // Forgets the loaded asset for every copy (the address stays).
    void release() { slot_->asset.reset(); }

    // Compares by address: two references to one address name the same asset.
    friend bool operator==(const AssetReference& a, const AssetReference& b) {
        return a.address_ == b.address_;
    }

  private:
    struct Slot {
        std::shared_ptr<Asset> asset;
    };
    std::string address_;
    std::shared_ptr<Slot> slot_;
};

// Reads a reference from its JSON form: the address string, or null for an empty one.
// Throws nlohmann::json::type_error on anything else, like every other from_json.
void from_json(const nlohmann::json& j, AssetReference& reference);
// Writes a reference as its address string (null when empty).
void to_json(nlohmann::json& j, const AssetReference& reference);

}  // namespace engine
