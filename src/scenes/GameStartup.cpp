#include "scenes/GameStartup.hpp"

#include <memory>
#include <string>

#include "core/GameManager.hpp"
#include "core/SaveRouting.hpp"
#include "data/CatalogueServices.hpp"
#include "data/GameDatabase.hpp"
#include "engine/assets/Asset.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/log/Log.hpp"
#include "engine/save/SaveDir.hpp"
#include "engine/scene/Engine.hpp"
#include "scenes/MainScene.hpp"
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
    engine.extension<engine::AssetSystem>().useContentFolder(content);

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

    MainScene::registerWith(engine);
    engine.loadScene(std::string(MainScene::kName));
    return report;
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
