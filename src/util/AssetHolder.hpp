#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/PersistentSingleton.hpp"
#include "engine/assets/Asset.hpp"

namespace KepaEngine::Tools {

// Keeps the catalogue assets loaded at start for the whole run, filed by their type, so the
// catalogue, the sound database and the shops find "their" asset without knowing its address.
//
// Owns a share of every asset handed to it; one per run (a persistent singleton on its own
// root object, made by Ensure() when the scene has none).
class AssetHolder : public PersistentSingleton<AssetHolder> {
  public:
    // Every asset handed over, by its dynamic type, in the order received.
    std::unordered_map<std::type_index, std::vector<std::shared_ptr<engine::Asset>>> assetLoaded;

    // Files every asset under its own type (a new type gets a new list); none is skipped.
    void addLoadedItem(const std::vector<std::shared_ptr<engine::Asset>>& assets);

    // Returns the first asset filed under exactly type T, or none when T has no list.
    template <class T>
    std::shared_ptr<T> FindAsset() const {
        auto it = assetLoaded.find(std::type_index(typeid(T)));
        if (it == assetLoaded.end() || it->second.empty()) return nullptr;
        return std::static_pointer_cast<T>(it->second.front());
    }

    // Returns the run's holder, making one on a new root object of the active scene when there
    // is none; none when no engine is playing.
    static AssetHolder* Ensure();
};

}  // namespace KepaEngine::Tools
