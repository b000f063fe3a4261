/*
 * Drives a scene load as a state machine that update() polls while isStart is set, with
 * loadingDatabase, async and loadResource marking the stage. loadScene() takes the request and
 * fades the overlay in, beginLoad() picks the first stage, and the end of one stage starts the
 * next until complete(). The container of run-long objects is the one stage that moves on by
 * callback instead of polling. The three Percent fields feed both the bar and the completion test.
 * The services check runs beside all this and shares only the app slot with it.
 */
#include "core/SceneManager.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "core/GameManager.hpp"
#include "engine/assets/AssetGroup.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/assets/BasicAssets.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneLoadOperation.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/services/OutsideServices.hpp"
#include "engine/tween/PropertyTween.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "util/AssetHolder.hpp"
#include "util/AssetLoading.hpp"

namespace Mub {

namespace {

constexpr const char* kMain = "Main";
constexpr const char* kMainScene = "MainScene";
constexpr float kDatabaseWeight = 0.2f;
constexpr float kSceneWeight = 0.4f;
constexpr float kResourceWeight = 0.4f;

// Failed arrivals do not reach `result`; they show on the returned group, which is where update()
// looks for a database failure.
std::shared_ptr<const engine::AssetGroup> loadGroup(
    engine::Engine& engine, const std::string& label,
    std::function<void(std::shared_ptr<engine::Asset>)> result) {
    return engine.extension<engine::AssetSystem>().loadLabel(
        label, [result = std::move(result)](const engine::AssetResult& arrived) {
            if (result && arrived.ok()) result(arrived.asset);
        });
}

}  // namespace

void SceneManager::registerRemoteDefaults(engine::OutsideServices& services) {
    services.setRemoteDefaults({
        {"time_bonus_evo", "300,1500"},
        {"time_reward_ads", "300,1500"},
        {"time_delay_ads", "200,230,240"},
        {"time_switch_app", "300,1500"},
        {"time_magic_case", "300"},
    });
}

void SceneManager::onAwake() {
    // The game keeps running behind other windows, at 60 frames a second, and the screen
    // never sleeps: the window app reads these from the loop it runs, so there is nothing to
    // switch here beyond the services.
    KepaEngine::Tools::AssetLoading::setLoadBlocker(this);
    engine::OutsideServices& services = engine::OutsideServices::of(engine());
    // The handler holds a bare `this`, which stays valid because onDestroying() waits for the
    // check to end.
    services.checkDependencies([this, &services](engine::DependencyStatus status) {
        // On the check's thread: only the services themselves and the atomic slot are touched.
        if (status == engine::DependencyStatus::Available) {
            services.setAnalyticsCollectionEnabled(true);
            registerRemoteDefaults(services);
            // Stored last, so whoever reads a non-null slot finds the defaults already registered.
            app.store(&services);
        } else {
            engine::log().error("outside services are not available: {}",
                                engine::dependencyStatusName(status));
        }
    });
}

void SceneManager::onDestroying() {
    KepaEngine::Tools::AssetLoading::clearLoadBlocker(this);
    // The check's handler writes into this component: it must be over before it goes.
    engine::OutsideServices::of(engine()).waitForCheck();
    // Emptied after the wait, since a handler still running could fill it again.
    app.store(nullptr);
}

void SceneManager::loadScene(const std::string& pScene) {
    if (isStart || fadingIn_) {
        engine::log().warn("scene loader: \"{}\" asked while \"{}\" is loading; refused", pScene,
                           currentScene);
        return;
    }
    // Reloading the current scene keeps the older name: Home, MainScene, MainScene leaves
    // previousScene at Home.
    if (pScene != currentScene) previousScene = currentScene;
    currentScene = pScene;
    failure_.clear();
    // Held from the request on, not only from the catalogue's arrival: the catalogue install
    // leaves "Main" known and free, and nothing may count time during the fade-in.
    GameManager::addDirtyState(kMain);
    PercentDatabase = PercentScene = PercentResource = 0.0f;
    // A bar left full by the last load restarts from empty; one stopped part way is left for
    // moveBar() to carry on.
    if (engine::Sprite* bar = process.get(); bar != nullptr && bar->fillAmount() >= 1.0f)
        bar->setFillAmount(0.0f);
    if (loadingcontent) loadingcontent->gameObject().setActive(true);

    engine::Panel* overlay = fadeLayout.get();
    if (overlay == nullptr) {
        beginLoad();
        return;
    }
    overlay->gameObject().setActive(true);
    fadingIn_ = true;
    // Weak, so a fade that ends after this component is gone starts nothing.
    engine::Ref<SceneManager> self(this);
    engine::tween::fadeTo(*overlay, 1.0f, kFadeSeconds)
        .setUpdate(true)
        .bindTo(*this)
        .onComplete([self] {
            if (self) self->beginLoad();
        });
}

void SceneManager::beginLoad() {
    fadingIn_ = false;
    onStartLoad();
    isStart = true;
    if (currentScene == kMainScene) {
        loadingDatabase = true;
        LoadDataBase({});
    } else {
        startSceneLoad();
    }
}

void SceneManager::LoadDataBase(std::function<void(std::shared_ptr<engine::Asset>)> result) {
    asyncDatabase = loadGroup(engine(), "Database", std::move(result));
}

void SceneManager::PreloadTexture(std::function<void(std::shared_ptr<engine::Asset>)> result) {
    asyncResource = loadGroup(engine(), "Texture", std::move(result));
}

void SceneManager::PreloadAudio(std::function<void(std::shared_ptr<engine::Asset>)> result) {
    asyncAudio = loadGroup(engine(), "Audio", std::move(result));
}

// Both parameters are taken by value, so they live in the coroutine's frame through the wait.
engine::Routine SceneManager::delayAction(double pDelay, std::function<void()> pAction) {
    co_await engine::waitSeconds(pDelay);
    if (pAction) pAction();
}

void SceneManager::update() {
    if (!isStart) return;

    if (loadResource) {
        const float textures = asyncResource ? asyncResource->progress() : 1.0f;
        const float sounds = asyncAudio ? asyncAudio->progress() : 1.0f;
        PercentResource = (textures + sounds) * kResourceWeight;
    }

    if (loadingDatabase && asyncDatabase) {
        PercentDatabase = asyncDatabase->progress() * kDatabaseWeight;
        if (asyncDatabase->isDone()) {
            if (asyncDatabase->failed()) {
                fail(fmt::format("the game data did not load ({})",
                                 asyncDatabase->errors().front()));
                return;
            }
            catalogueLoaded();
        }
    }

    if (async) {
        if (async->isDone()) {
            if (async->failed()) {
                fail(fmt::format("the scene \"{}\" did not load", currentScene));
                return;
            }
            sceneLoaded();
        } else {
            PercentScene = async->progress() * kSceneWeight;
        }
    }

    // Sounds arrive decoded, so the group being done is the "every clip has its data" test.
    const bool soundsIn = !loadResource || !asyncAudio || asyncAudio->isDone();
    // The sum alone is not enough: textures at 1 and sounds at 0.5 already give MainScene 0.2 +
    // 0.4 + 0.6 = 1.2. Textures have no such test of their own and may still be arriving here.
    if (loadResource && processing() >= 1.0f && soundsIn && block_ <= 0) {
        GameManager::removeDirtyState(kMain);
        isStart = false;
        loadResource = false;
        complete();
    }
    // Also runs on the completing frame, after isStart is cleared, which sends the bar to full.
    moveBar();
}

void SceneManager::catalogueLoaded() {
    GameManager::addDirtyState(kMain);
    if (KepaEngine::Tools::AssetHolder* holder = KepaEngine::Tools::AssetHolder::Ensure())
        holder->addLoadedItem(asyncDatabase->assets());
    // Cleared so that the finished group is not handled again next frame. Until the container
    // arrives no stage is active, and update() only restates the bar.
    loadingDatabase = false;
    engine::Ref<SceneManager> self(this);
    engine().extension<engine::AssetSystem>().load(
        kCatalogueObjectsAddress, [self](const engine::AssetResult& result) {
            if (self) self->containerArrived(result.asset, result.error);
        });
}

void SceneManager::containerArrived(const std::shared_ptr<engine::Asset>& asset,
                                    const std::string& error) {
    auto container = std::dynamic_pointer_cast<engine::TemplateAsset>(asset);
    // A failed load and an asset of another type both cast to null, so the one check below covers
    // them as well as a template that builds nothing. An empty `error` means the asset itself was
    // not reported as failed.
    engine::SceneObject* made =
        container ? engine().templates().instantiate(container->templateName()) : nullptr;
    if (made == nullptr) {
        fail(fmt::format("the game's services did not load ({})",
                         error.empty() ? "not an object template" : error));
        return;
    }
    // The container stays switched off, so each object first wakes as a root of the scene,
    // where a run-long service can move to the persistent scene.
    for (engine::SceneObject* child : made->children()) {
        child->setParent(nullptr);
        child->setActive(true);
    }
    made->destroy();
    startSceneLoad();
}

void SceneManager::startSceneLoad() {
    async = engine().loadSceneAsync(currentScene);
}

void SceneManager::sceneLoaded() {
    // Dropped so that update() does not handle the finished scene again; its full share is then
    // set by hand, as no later poll will write it.
    async.reset();
    loadResource = true;
    PercentScene = kSceneWeight;
    GameManager::addDirtyState(kMain);
    PreloadTexture({});
    PreloadAudio({});
    // update() has already read the groups this frame, so its completion test sees at most 0.2 +
    // 0.4 = 0.6 and the load ends on the next frame at the earliest.
    PercentResource = 0.0f;
}

void SceneManager::complete() {
    // update() took off one hold already; with these two, a MainScene load gives back the three
    // taken in loadScene(), catalogueLoaded() and sceneLoaded().
    GameManager::removeDirtyState(kMain);
    GameManager::removeDirtyState(kMain);  // the hold taken when the load was asked for
    if (loadingcontent) loadingcontent->gameObject().setActive(false);
    engine::Panel* overlay = fadeLayout.get();
    if (overlay == nullptr) return;
    overlay->setAlpha(1.0f);
    startRoutine(completeRoutine());
}

engine::Routine SceneManager::completeRoutine() {
    co_await engine::waitRealSeconds(kHoldSeconds);
    // Looked up after the wait because the overlay may have been destroyed during the hold.
    engine::Panel* overlay = fadeLayout.get();
    if (overlay == nullptr) co_return;
    engine::Ref<engine::Panel> held(overlay);
    engine::tween::fadeTo(*overlay, 0.0f, kFadeOutSeconds).setUpdate(true).onComplete([held] {
        // Switched off once clear, so the empty overlay never takes a touch meant for the game.
        if (held) held->gameObject().setActive(false);
    });
}

// Clearing isStart stops update() and lets a new loadScene() be accepted. The overlay is not
// touched, so it stays up.
void SceneManager::fail(const std::string& why) {
    failure_ = why;
    isStart = false;
    loadingDatabase = false;
    loadResource = false;
    async.reset();
    engine::log().error("loading \"{}\" failed: {}", currentScene, why);
    if (engine::Label* text = loadingcontent.get()) {
        text->gameObject().setActive(true);
        text->setText(fmt::format("Loading failed: {}.\nPlease reinstall the game.", why));
    }
}

bool SceneManager::overlayShown() const {
    const engine::Panel* overlay = fadeLayout.get();
    return overlay != nullptr && overlay->gameObject().activeInHierarchy();
}

void SceneManager::moveBar() {
    // Runs each frame of a load: the old tween goes first so that two never drive the bar at once,
    // and it goes even when the bar itself is gone.
    tweenProcess.kill();
    engine::Sprite* bar = process.get();
    if (bar == nullptr) return;
    tweenProcess =
        engine::tween::fillTo(*bar, std::min(processing(), 1.0f), kFadeSeconds).setUpdate(true);
}

}  // namespace Mub
