#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.hpp"

namespace engine {

// The running or finished load of every asset carrying one label: what the loading bar
// reads its progress from.
//
// Owns the list of assets that arrived (in arrival order) and of errors. Shared between the
// asset system, which records each arrival, and whoever started the load; finishes once every
// member has either arrived or failed. A group with no members is done at once and carries
// one error saying so, so a loading screen waiting on it never hangs.
class AssetGroup {
  public:
    AssetGroup(std::string label, std::size_t total) : label_(std::move(label)), total_(total) {}

    // Returns the label the group loads.
    const std::string& label() const { return label_; }
    // Returns how many assets carry the label.
    std::size_t total() const { return total_; }
    // Returns how many of them have arrived or failed.
    std::size_t finished() const { return assets_.size() + failures_; }
    // Returns finished / total between 0 and 1 (1 for an empty group).
    float progress() const;
    // Tells whether every member has arrived or failed.
    bool isDone() const { return finished() >= total_; }
    // Tells whether any member failed (or the label named nothing).
    bool failed() const { return !errors_.empty(); }

    // Returns the assets that arrived, in arrival order.
    const std::vector<std::shared_ptr<Asset>>& assets() const { return assets_; }
    // Returns one line per failure.
    const std::vector<std::string>& errors() const { return errors_; }

    // Records one arrival; the asset system calls it.
    void addAsset(std::shared_ptr<Asset> asset) { assets_.push_back(std::move(asset)); }
    // Records one failed member; the asset system calls it.
    void addFailure(std::string error);
    // Records a problem with the group itself that counts as no member (an unknown label).
    void addError(std::string error) { errors_.push_back(std::move(error)); }

  private:
    std::string label_;
    std::size_t total_;
    std::size_t failures_ = 0;
    std::vector<std::shared_ptr<Asset>> assets_;
    std::vector<std::string> errors_;
};

}  // namespace engine
