/*
 * Files loaded assets under their dynamic type and finds or creates the one holder that keeps
 * them.
 */
#include "util/AssetHolder.hpp"

#include "engine/scene/Engine.hpp"
#include "engine/scene/Scene.hpp"

namespace KepaEngine::Tools {

void AssetHolder::addLoadedItem(const std::vector<std::shared_ptr<engine::Asset>>& assets) {
    for (const auto& asset : assets) {
        // A null pointer has no dynamic type to file under.
        if (!asset) continue;
        assetLoaded[std::type_index(typeid(*asset))].push_back(asset);
    }
}

AssetHolder* AssetHolder::Ensure() {
    if (AssetHolder* held = Instance()) return held;
    engine::Engine* current = engine::Engine::current();
    // No holder is made outside play, so callers must handle null.
    if (current == nullptr || !current->isPlaying()) return nullptr;
    return current->activeScene().createObject("AssetHolder")->addComponent<AssetHolder>();
}

}  // namespace KepaEngine::Tools
