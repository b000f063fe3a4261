#pragma once

#include <string>
#include <vector>

namespace engine {

// Base of everything the asset system hands out: a text, a parsed JSON file, a template
// name, a texture, a sound clip... Each kind derives from it; callers reach the concrete
// type through AssetReference::as<T>() or std::dynamic_pointer_cast.
//
// Owns only its identity: the manifest address it was loaded from, its kind, the labels it
// carries and a display name (the file stem unless the manifest names it; atlases look
// sprites up by it). Assets are shared (std::shared_ptr) between the cache and every
// holder; one asset outlives the cache entry as long as anyone holds it.
class Asset {
  public:
    virtual ~Asset();
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    // Returns the manifest address, empty for an asset made by hand.
    const std::string& address() const { return address_; }
    // Returns the kind name it was loaded as ("text", "json", "template", ...).
    const std::string& kind() const { return kind_; }
    // Returns the display name (file stem unless the manifest says otherwise).
    const std::string& name() const { return name_; }
    // Returns the manifest labels, in manifest order.
    const std::vector<std::string>& labels() const { return labels_; }

    // Stamps the identity; the asset system does this after a loader made the asset.
    void setIdentity(std::string address, std::string kind, std::vector<std::string> labels);
    // Sets the display name.
    void setName(std::string name) { name_ = std::move(name); }

  protected:
    Asset() = default;

  private:
    std::string address_;
    std::string kind_;
    std::string name_;
    std::vector<std::string> labels_;
};

}  // namespace engine
