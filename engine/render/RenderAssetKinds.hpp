#pragma once

namespace engine {

class AssetSystem;

// Registers the asset kinds drawing needs: "texture" (a picture file, decoded to pixels on
// the loading thread; optional "border": [left, bottom, right, top] in pixels) and "font" (a
// TrueType / OpenType file). After this, the loading screen can preload every picture by the
// label "Texture" and the renderer finds them in the cache.
void registerRenderAssetKinds(AssetSystem& assets);

}  // namespace engine
