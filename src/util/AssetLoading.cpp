/*
 * Hands a reference's asset to a callback, directly when it is already loaded and otherwise
 * through the engine's asset system. A load may raise the registered blocker's count when it
 * starts and lower it when it ends. The generation counter ties that hold to one registration.
 */
#include "util/AssetLoading.hpp"

#include "engine/assets/AssetSystem.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"

namespace KepaEngine::Tools {

void AssetLoading::setLoadBlocker(LoadBlocker* blocker) {
    blocker_ = blocker;
    // Comparing pointers would not be enough: the same blocker registered again, or a new one at
    // the same address, must not be charged for older holds.
    ++blockerGeneration_;
}

void AssetLoading::clearLoadBlocker(LoadBlocker* blocker) {
    // A blocker that has already been replaced must not unregister its successor.
    if (blocker_ == blocker) setLoadBlocker(nullptr);
}

void AssetLoading::reportWrongType(const engine::AssetReference& reference, const char* wanted) {
    engine::log().warn("asset \"{}\" is not of the type asked for ({})", reference.address(),
                       wanted);
}

void AssetLoading::load(const engine::AssetReference& reference,
                        std::function<void(std::shared_ptr<engine::Asset>)> result,
                        bool holdLoader) {
    if (reference.isLoaded()) {
        result(reference.asset());
        return;
    }
    engine::Engine* current = engine::Engine::current();
    if (current == nullptr) {
        engine::log().warn("asset \"{}\" asked for with no engine running", reference.address());
        result(nullptr);
        return;
    }
    bool held = false;
    const std::uint64_t generation = blockerGeneration_;
    // A load only joins blocking already under way: a count of 2 becomes 3 until it ends, while 0
    // stays 0.
    if (holdLoader && blocker_ != nullptr && blocker_->loaderProgress() <= 1.0f &&
        blocker_->blockCount() > 0) {
        blocker_->setBlockCount(blocker_->blockCount() + 1);
        held = true;
    }
    current->extension<engine::AssetSystem>().load(
        reference, [held, generation, result = std::move(result)](const engine::AssetResult& r) {
            if (held && blocker_ != nullptr && blockerGeneration_ == generation) {
                // The count is read afresh because other loads may have changed it, and lowered
                // before the callback runs.
                blocker_->setBlockCount(blocker_->blockCount() - 1);
            }
            result(r.asset);
        });
}

}  // namespace KepaEngine::Tools
