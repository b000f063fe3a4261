#pragma once

#include <memory>
#include <string>

#include "engine/assets/Asset.hpp"

namespace KepaEngine::Tools {

// Picks one picture out of an atlas by name (frame switching uses it every time it changes
// picture, so the atlas is loaded once and then answered from the asset cache).
class ResourceExtension {
  public:
    // Loads the atlas at address `atlas` (at once, on this thread, when not yet loaded) and
    // returns its first member named `name`; none (logged by the asset system) when the atlas
    // does not load, and none when it has no such member.
    static std::shared_ptr<engine::Asset> LoadAtlas(const std::string& atlas,
                                                    const std::string& name);
    // Same as LoadAtlas, typed: none as well when the member is not a T.
    template <class T>
    static std::shared_ptr<T> LoadAtlasAs(const std::string& atlas, const std::string& name) {
        return std::dynamic_pointer_cast<T>(LoadAtlas(atlas, name));
    }
};

}  // namespace KepaEngine::Tools
