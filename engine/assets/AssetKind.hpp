#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Asset;
struct AssetEntry;

// What a loader gets: the manifest entry, the resolved file path and the file's bytes (empty
// when the kind reads no file).
struct AssetSource {
    const AssetEntry& entry;
    std::filesystem::path path;
    std::string bytes;
};

// A kind of asset the asset system can load, registered by name.
//
// `decode` turns the source into the asset. It runs on the loading thread, so it must touch
// nothing but its argument (no engine, no scene). `finish`, when set, runs on the main thread
// before the asset is handed out: the place for work that needs the engine (checking a
// template is registered, creating a texture on the renderer). Either reports failure by
// throwing; the exception's message becomes the error the caller receives.
struct AssetKind {
    std::function<std::shared_ptr<Asset>(const AssetSource&)> decode{};
    std::function<void(Asset&)> finish{};
    // False for kinds that name something already in the program (templates): no file read.
    bool readsFile = true;
};

}  // namespace engine
