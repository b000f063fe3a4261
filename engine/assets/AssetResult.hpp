#pragma once

#include <memory>
#include <string>

#include "engine/assets/Asset.hpp"

namespace engine {

// The outcome of one load: the asset, or an error saying what went wrong.
struct AssetResult {
    std::string address;
    std::shared_ptr<Asset> asset;  // none on failure
    std::string error;             // empty on success

    // Tells whether the load succeeded.
    bool ok() const { return asset != nullptr; }
    // Returns the asset as T, or none on failure or when it is of another type.
    template <class T>
    std::shared_ptr<T> as() const {
        return std::dynamic_pointer_cast<T>(asset);
    }
};

}  // namespace engine
