#include "scenes/GameStartup.hpp"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "audio/AudioDatabase.hpp"
#include "core/GameManager.hpp"
#include "core/SaveRouting.hpp"
#include "core/SceneManager.hpp"
#include "data/catalogue/CatalogueServices.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "engine/assets/Asset.hpp"
#include "engine/assets/AssetManifest.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/audio/AudioAssetKinds.hpp"
#include "engine/l10n/Localization.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/RenderAssetKinds.hpp"
#include "engine/save/SaveDir.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/services/RemoteConfig.hpp"
#include "engine/services/TestStore.hpp"
#include "scenes/MainSceneBuilder.hpp"
#include "scenes/SplashSceneBuilder.hpp"
#include "util/AssetLoading.hpp"

namespace Mub {

CatalogueReport GameStartup::start(engine::Engine& engine, const GameStartOptions& options) {
    // The save folder must be open before the game manager awakes: it reads the saves there.
    SaveRouting& saves = SaveRouting::of(engine);
    saves.openFolder(options.saveDirectory.empty() ? engine::resolveSaveDir()
                                                   : options.saveDirectory);
    // A played game writes its files on the store's thread, so the periodic save never
    // stalls a frame waiting for the disk.
    saves.setBackgroundWrites(true);

    const std::filesystem::path content = options.contentDirectory.empty()
                                              ? std::filesystem::path(MUB_CONTENT_DIR)
                                              : options.contentDirectory;
    auto& assets = engine.extension<engine::AssetSystem>();
    assets.useContentFolder(content);
    if (!options.generatedDirectory.empty())
        assets.setRoot("generated", options.generatedDirectory);
    registerAssetKinds(engine);
    // Every text the player reads comes from the strings beside the assets.
    auto& strings = engine.extension<engine::Localization>();
    strings.setStringsDir(content / "strings");
    strings.setLanguage("en");
    // The test store sells the products of the shipped list (a platform build installs its
    // own store, which knows its products).
    if (auto* store = dynamic_cast<engine::TestStore*>(&engine::Store::of(engine)))
        store->loadProducts(content / "store" / "products.json");
    if (!options.servicesUrl.empty()) {
        engine::RemoteConfig::of(engine).setFetcher(
            std::make_unique<engine::HttpRemoteFetcher>(options.servicesUrl));
    }

    installCatalogueServices();
    GameDatabase::resetInstance();
    const std::filesystem::path catalogue = options.catalogueDirectory.empty()
                                                ? GameDatabase::defaultDirectory()
                                                : options.catalogueDirectory;
    CatalogueReport report = GameDatabase::installFrom(catalogue);
    if (!report.empty()) {
        engine::log().error("the catalogue in {} is broken ({} issues); the game does not start",
                            catalogue.string(), report.size());
        return report;
    }

    MainSceneBuilder::registerWith(engine);
    SplashSceneBuilder::registerWith(engine);
    engine.loadScene(std::string(SplashSceneBuilder::kName));
    return report;
}

void GameStartup::registerAssetKinds(engine::Engine& engine) {
    auto& assets = engine.extension<engine::AssetSystem>();
    // Every kind the labelled groups hold must be known before the loading screen asks for
    // them: the sound database arrives with the catalogue, before the sound manager exists.
    if (!assets.hasKind("texture")) engine::registerRenderAssetKinds(assets);
    if (!assets.hasKind("audio")) engine::registerAudioAssetKinds(assets);
    if (!assets.hasKind("audiodatabase")) KepaEngine::Audio::registerAudioDatabaseKind(assets);
    if (assets.manifest().find(SceneManager::kCatalogueObjectsAddress) == nullptr) {
        std::vector<std::string> errors;
        const nlohmann::json entry = {{"address", SceneManager::kCatalogueObjectsAddress},
                                      {"kind", "template"},
                                      {"template", SceneManager::kCatalogueObjectsTemplate}};
        assets.manifest().loadJson({{"assets", nlohmann::json::array({entry})}}, "built-in",
                                   errors);
        for (const std::string& error : errors)
            engine::log().error("{}", error);
    }
}

void GameStartup::installCatalogueServices() {
    CatalogueServices& services = catalogueServices();
    services.addDirtyState = [](const std::string& state) { GameManager::addDirtyState(state); };
    services.removeDirtyState = [](const std::string& state) {
        GameManager::removeDirtyState(state);
    };
    services.loadAsset = [](const engine::AssetReference& reference,
                            CatalogueServices::AssetCallback done) {
        KepaEngine::Tools::AssetLoading::loadAssetWrapped<engine::Asset>(reference,
                                                                         std::move(done));
    };
    services.randomRange = [](int minInclusive, int maxExclusive) {
        engine::Engine* current = engine::Engine::current();
        return current ? current->random().range(minInclusive, maxExclusive) : minInclusive;
    };
}

}  // namespace Mub
