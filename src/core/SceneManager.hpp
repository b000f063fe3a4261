#pragma once

// SceneManager loads the game's scenes behind a full-screen overlay and a progress bar, and
// starts the outside services. One per run (a persistent singleton that lives on the splash
// scene's overlay object, so the same overlay and bar serve every load).
//
// Loading "MainScene" is a chain: the "Database" assets, the container of run-long objects
// (game manager, timers, sound, asset holder) copied into the scene, the scene itself, then
// the "Texture" and "Audio" groups. The bar shows catalogue × 0.2 + scene × 0.4 + (textures +
// sounds) × 0.4; the load completes once that sum reaches 1, every sound has arrived and no
// map page holds it (block). "Main" is held from the catalogue's arrival to the end.
//
// Contract: a load that fails (a catalogue asset, the container or the scene) stops the chain,
// keeps "Main" held so the game never runs half loaded, and says so on the loading text
// (failed() and failure() tell the same). Textures and sounds that fail are logged only.
// Main thread only, except the services' check, whose handler only stores what it is told.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/PersistentSingleton.hpp"
#include "engine/scene/Routine.hpp"
#include "engine/tween/TweenHandle.hpp"
#include "engine/ui/Delegate.hpp"
#include "util/LoadBlocker.hpp"

namespace engine {
class Asset;
class AssetGroup;
class Label;
class OutsideServices;
class Panel;
class SceneLoadOperation;
class Sprite;
}  // namespace engine

namespace Mub {

class SceneManager : public KepaEngine::Tools::PersistentSingleton<SceneManager>,
                     public KepaEngine::Tools::LoadBlocker {
  public:
    // Address of the container of run-long objects in the asset manifest.
    static constexpr const char* kCatalogueObjectsAddress = "Prefabs/CatalogueObjects";
    // Name of the template that container builds.
    static constexpr const char* kCatalogueObjectsTemplate = "CatalogueObjects";
    // Seconds of the overlay's fade-in before a load and of the bar's moves.
    static constexpr double kFadeSeconds = 0.25;
    // Seconds the full overlay stays, then fades out, once a load completes.
    static constexpr double kHoldSeconds = 0.25;
    static constexpr double kFadeOutSeconds = 1.0;

    engine::Ref<engine::Panel> fadeLayout;
    engine::Ref<engine::Sprite> process;
    engine::Ref<engine::Label> loadingcontent;
    engine::Delegate<> onStartLoad;
    engine::Delegate<float> onLoadingScene;
    engine::Delegate<> onComplete;
    engine::Delegate<> onCompleteLoadAssets;

    std::shared_ptr<engine::SceneLoadOperation> async;
    std::shared_ptr<const engine::AssetGroup> asyncDatabase;
    std::shared_ptr<const engine::AssetGroup> asyncResource;
    std::shared_ptr<const engine::AssetGroup> asyncAudio;
    bool isStart = false;
    bool loadingDatabase = false;
    bool loadResource = false;
    std::string currentScene = "Home";
    std::string previousScene = "Home";
    // The outside services, once their check said they are there (read every frame by the
    // remote configuration; written by the check's thread).
    std::atomic<engine::OutsideServices*> app{nullptr};
    float PercentDatabase = 0.0f;
    float PercentScene = 0.0f;
    float PercentResource = 0.0f;
    engine::TweenHandle tweenProcess;

    // Starts loading the scene `pScene` (see the class comment); a load while one runs is
    // refused (logged).
    void loadScene(const std::string& pScene);
    // Returns the weighted progress so far (may pass 1).
    float processing() const { return PercentDatabase + PercentResource + PercentScene; }
    // Returns the outside holds on completion.
    int block() const { return block_; }
    // Sets the outside holds on completion.
    void block(int count) { block_ = count; }

    // Starts the "Database" group load, `result` getting every arrival (may be empty).
    void LoadDataBase(std::function<void(std::shared_ptr<engine::Asset>)> result);
    // Starts the "Texture" group load, `result` getting every arrival.
    void PreloadTexture(std::function<void(std::shared_ptr<engine::Asset>)> result);
    // Starts the "Audio" group load, `result` getting every arrival.
    void PreloadAudio(std::function<void(std::shared_ptr<engine::Asset>)> result);
    // Waits `pDelay` seconds of game time, then calls `pAction`.
    engine::Routine delayAction(double pDelay, std::function<void()> pAction);

    // Tells whether a load was asked for and has not completed or failed yet.
    bool loading() const { return isStart || fadingIn_; }
    // Tells whether the overlay is up (fading in, loading, or fading out after a load).
    bool overlayShown() const;
    // Tells whether the last load stopped on a failure.
    bool failed() const { return !failure_.empty(); }
    // Returns why the last load stopped ("" when it did not).
    const std::string& failure() const { return failure_; }

    // The loading screen's side of asset loads (see LoadBlocker).
    float loaderProgress() const override { return processing(); }
    int blockCount() const override { return block_; }
    void setBlockCount(int count) override { block_ = count; }

    // Registers the remote configuration defaults the game ships with on `services`.
    static void registerRemoteDefaults(engine::OutsideServices& services);

  protected:
    void onAwake() override;
    void onDestroying() override;
    void update() override;

  private:
    void beginLoad();
    void catalogueLoaded();
    void containerArrived(const std::shared_ptr<engine::Asset>& asset, const std::string& error);
    void startSceneLoad();
    void sceneLoaded();
    void complete();
    void fail(const std::string& why);
    void moveBar();
    engine::Routine completeRoutine();

    int block_ = 0;
    std::string failure_;
    // Set while the overlay fades in, so a second load cannot start under the first.
    bool fadingIn_ = false;
};

}  // namespace Mub
