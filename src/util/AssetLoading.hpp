#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/assets/AssetReference.hpp"
#include "util/LoadBlocker.hpp"

namespace engine {
class Engine;
}

namespace KepaEngine::Tools {

// The game's one way to get an asset out of a reference: hands the loaded asset to a
// callback, at once when the reference already holds it, otherwise when the current engine's
// asset system has loaded it (a later frame, main thread).
//
// While a load runs it can keep the loading screen open: when a LoadBlocker is registered,
// its progress is at most 1 and it already has holds (its block count is above 0), the load
// adds one hold when it starts and takes it back when it ends, failed or not, so a failed
// asset never leaves the loading screen stuck. A hold taken from one blocker is never given to
// another that registered meanwhile.
class AssetLoading {
  public:
    // Calls `result` with what `reference` names, loaded, as T; with none when the load fails
    // or the asset is not a T (logged). `holdLoader` false skips the loading-screen hold
    // (pictures of the HUD and lists need not delay the game). With no engine, `result` gets
    // none at once.
    template <class T>
    static void loadAssetWrapped(const engine::AssetReference& reference,
                                 std::function<void(std::shared_ptr<T>)> result,
                                 bool holdLoader = true);

    // Registers the loader that asset loads hold open (nullptr: none).
    static void setLoadBlocker(LoadBlocker* blocker);
    // Unregisters `blocker` when it is the one registered (a loader going away calls this).
    static void clearLoadBlocker(LoadBlocker* blocker);
    // Returns the registered loader, or none.
    static LoadBlocker* loadBlocker() { return blocker_; }

  private:
    // Loads untyped: the shared part of loadAssetWrapped.
    static void load(const engine::AssetReference& reference,
                     std::function<void(std::shared_ptr<engine::Asset>)> result, bool holdLoader);
    // Logs that an asset arrived as the wrong type.
    static void reportWrongType(const engine::AssetReference& reference, const char* wanted);

    static inline LoadBlocker* blocker_ = nullptr;
    // Bumped on every registration, so a hold is only given back to the blocker it came from.
    static inline std::uint64_t blockerGeneration_ = 0;
};

template <class T>
void AssetLoading::loadAssetWrapped(const engine::AssetReference& reference,
                                    std::function<void(std::shared_ptr<T>)> result,
                                    bool holdLoader) {
    load(
        reference,
        [reference, result = std::move(result)](std::shared_ptr<engine::Asset> asset) {
            std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(asset);
            if (asset && !typed) reportWrongType(reference, typeid(T).name());
            if (result) result(std::move(typed));
        },
        holdLoader);
}

}  // namespace KepaEngine::Tools
