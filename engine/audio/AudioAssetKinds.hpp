#pragma once

namespace engine {

class AssetSystem;

// Registers the kind "audio": a WAV or Ogg Vorbis file decoded into an AudioClip on the
// loading thread, named after its file stem. After this the loading screen can preload every
// sound by the label "Audio". Registering again replaces the loader with the same one.
void registerAudioAssetKinds(AssetSystem& assets);

}  // namespace engine
