#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetGroup.hpp"
#include "engine/assets/AssetKind.hpp"
#include "engine/assets/AssetResult.hpp"

namespace engine {

class AssetManifest;
class AssetReference;
class Engine;

// Loads assets by manifest address or label, an engine extension
// (`engine.extension<AssetSystem>()`).
//
// Owns the manifest, the registered kinds, the named root folders, the cache of loaded assets
// (one per address, kept until released) and the loading thread.
//
// The contract every caller relies on:
//  - A load of something already loaded calls back at once, before the call returns.
//  - Anything else calls back on the main thread on a later frame, delivered through
//    Engine::post: files are read and decoded on the loading thread, the kind's `finish`
//    and the callback run on the main thread. Several loads of one address share one read.
//  - Failures (unknown address, unknown kind, missing file, a decoder that throws, bad JSON)
//    arrive as an AssetResult with an error, the same way and on the same schedule as a
//    success, and are logged. Nothing throws out of a load.
//  - Callbacks may start or release loads. A callback outliving its owner is the owner's
//    business: capture weak references (Ref<T>), not raw pointers.
//  - In deterministic mode (the driver, tests) every load started during frame N is
//    delivered exactly at frame N+1, waiting for the loading thread if need be, so runs
//    repeat frame for frame. Otherwise a load arrives on the first frame after its read.
// Kinds "text", "json", "template" and "atlas" are registered at construction.
class AssetSystem {
  public:
    using Callback = std::function<void(const AssetResult&)>;
    using GroupCallback = std::function<void(const AssetGroup&)>;

    // Makes the system with an empty manifest and the built-in kinds; starts its thread.
    explicit AssetSystem(Engine& engine);
    // Stops the loading thread; loads still running are never delivered.
    ~AssetSystem();
    AssetSystem(const AssetSystem&) = delete;
    AssetSystem& operator=(const AssetSystem&) = delete;

    // Names a folder manifest files are relative to ("content", "generated").
    void setRoot(const std::string& name, std::filesystem::path folder);
    // Points the "content" root at `folder` and reads its assets.json; returns false and logs
    // every problem when the manifest is missing or bad.
    bool useContentFolder(const std::filesystem::path& folder);
    // Reads a manifest file and adds its entries; returns false and logs every problem.
    bool loadManifest(const std::filesystem::path& file);
    // Returns the manifest, to inspect or to add entries in code.
    AssetManifest& manifest();
    // Registers (or replaces) the loader of a kind.
    void registerKind(const std::string& name, AssetKind kind);
    // Tells whether a kind is registered.
    bool hasKind(const std::string& name) const;
    // Switches frame-exact delivery on or off (see the class comment).
    void setDeterministic(bool deterministic);

    // Loads the asset at `address` and calls `done` with it or with the error.
    void load(const std::string& address, Callback done);
    // Loads what `reference` names; on success the reference (and its copies) hold it.
    // An already-loaded reference calls back at once without asking the cache.
    void load(const AssetReference& reference, Callback done);
    // Loads every asset labelled `label`: `each` gets every arrival or failure, `done` the
    // finished group. Either may be empty. Returns the group, to poll its progress.
    std::shared_ptr<const AssetGroup> loadLabel(const std::string& label, Callback each,
                                                GroupCallback done = {});
    // Loads the asset at `address` now, on the main thread, blocking on the file; for the few
    // callers that need an answer at once (atlas look-ups). Returns the result, never throws.
    AssetResult loadNow(const std::string& address);

    // Returns the loaded asset at `address`, or none when it isn't loaded.
    std::shared_ptr<Asset> cached(const std::string& address) const;
    // Drops the cache's hold on `address`; holders keep their copy. No-op when not loaded.
    void release(const std::string& address);
    // Returns how many addresses are being loaded and not yet delivered.
    std::size_t pending() const;
    // Blocks until the loading thread has read everything asked of it so far (tests, tools).
    void waitForReads();

  private:
    struct Core;
    std::shared_ptr<Core> core_;
};

}  // namespace engine
