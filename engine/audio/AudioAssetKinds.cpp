/*
 * Ties the kind "audio" to AudioClip::decode, which picks the WAV or Ogg decoder from the bytes
 * themselves, so the file's extension plays no part there.
 */
#include "engine/audio/AudioAssetKinds.hpp"

#include "engine/assets/AssetSystem.hpp"
#include "engine/audio/AudioClip.hpp"

namespace engine {

void registerAudioAssetKinds(AssetSystem& assets) {
    assets.registerKind("audio", AssetKind{[](const AssetSource& source) -> std::shared_ptr<Asset> {
                                               return AudioClip::decode(source.bytes);
                                           },
                                           {},
                                           true});
}

}  // namespace engine
