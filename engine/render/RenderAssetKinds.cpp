/*
 * Connects the asset system to the decoders for pictures and fonts. Each kind is registered with a
 * lambda that turns an entry's source bytes into an asset. For textures, the manifest settings are
 * checked first, so a malformed border throws out of the lambda before any decoding result exists.
 */
#include "engine/render/RenderAssetKinds.hpp"

#include <stdexcept>

#include "engine/assets/AssetManifest.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/render/FontAsset.hpp"
#include "engine/render/TextureAsset.hpp"

namespace engine {

namespace {

// Settings that are not an object, or have no border, give the default SliceBorder; a border of
// the wrong shape throws.
SliceBorder readBorder(const nlohmann::json& settings) {
    SliceBorder border;
    if (!settings.is_object() || !settings.contains("border")) return border;
    const auto& field = settings["border"];
    if (!field.is_array() || field.size() != 4) {
        throw std::runtime_error("\"border\" must be [left, bottom, right, top] in pixels");
    }
    // Checked up front because get<int> would quietly cut 2.5 down to 2. Negative whole numbers
    // pass.
    for (const auto& side : field) {
        if (!side.is_number_integer()) {
            throw std::runtime_error("\"border\" must hold whole numbers of pixels");
        }
    }
    // The order is not clockwise from the top: [10, 20, 30, 40] means left 10, bottom 20, right
    // 30, top 40.
    border.left = field[0].get<int>();
    border.bottom = field[1].get<int>();
    border.right = field[2].get<int>();
    border.top = field[3].get<int>();
    return border;
}

}  // namespace

void registerRenderAssetKinds(AssetSystem& assets) {
    assets.registerKind("texture",
                        AssetKind{[](const AssetSource& source) -> std::shared_ptr<Asset> {
                                      return TextureAsset::decode(
                                          source.bytes, readBorder(source.entry.settings));
                                  },
                                  {},
                                  true});
    assets.registerKind("font", AssetKind{[](const AssetSource& source) -> std::shared_ptr<Asset> {
                                              return FontAsset::decode(source.bytes);
                                          },
                                          {},
                                          true});
}

}  // namespace engine
