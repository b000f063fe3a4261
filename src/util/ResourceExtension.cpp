/*
 * Looks a picture up by loading its atlas through the current engine's asset system and searching
 * the atlas by name.
 */
#include "util/ResourceExtension.hpp"

#include "engine/assets/AssetSystem.hpp"
#include "engine/assets/BasicAssets.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"

namespace KepaEngine::Tools {

std::shared_ptr<engine::Asset> ResourceExtension::LoadAtlas(const std::string& atlas,
                                                            const std::string& name) {
    engine::Engine* current = engine::Engine::current();
    if (current == nullptr) return nullptr;
    auto result = current->extension<engine::AssetSystem>().loadNow(atlas);
    auto loaded = result.as<engine::AtlasAsset>();
    if (!loaded) {
        // A failed load gives no atlas either, so the warning is kept for an asset that did load
        // but is of another type.
        if (result.ok()) engine::log().warn("asset \"{}\" is not an atlas", atlas);
        return nullptr;
    }
    return loaded->find(name);
}

}  // namespace KepaEngine::Tools
