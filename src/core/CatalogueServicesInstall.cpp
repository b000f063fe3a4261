#include "core/CatalogueServicesInstall.hpp"

#include <utility>
#include <vector>

#include "core/GameManager.hpp"
#include "data/CatalogueServices.hpp"
#include "data/GameDatabaseInstanced.hpp"
#include "data/ZoneInfoSaved.hpp"
#include "economy/StringUtils.hpp"
#include "engine/assets/Asset.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Random.hpp"
#include "util/AssetLoading.hpp"

namespace Mub {

namespace {

// Returns the creature number of a "Mub" + number ID: every "Mub" taken out, the rest read
// as an integer (0 when it is not one).
int creatureNumber(std::string id) {
    for (std::size_t at = id.find("Mub"); at != std::string::npos; at = id.find("Mub")) {
        id.erase(at, 3);
    }
    return KepaEngine::Tools::StringUtils::toInt(id);
}

}  // namespace

bool chosenZoneReached(const std::string& goalMub) {
    GameManager* game = GameManager::Instance();
    if (game == nullptr) return false;
    const ZoneInfoSaved* zone = game->Database().getZoneInfo(game->ZoneChoosed());
    if (zone == nullptr || zone->CurentUnlock().empty()) return false;
    return creatureNumber(zone->CurentUnlock()) >= creatureNumber(goalMub);
}

void installCatalogueServices() {
    CatalogueServices& services = catalogueServices();
    services.loadAsset = [](const engine::AssetReference& reference,
                            CatalogueServices::AssetCallback done) {
        KepaEngine::Tools::AssetLoading::loadAssetWrapped<engine::Asset>(reference,
                                                                         std::move(done));
    };
    services.addDirtyState = [](const std::string& state) { GameManager::addDirtyState(state); };
    services.removeDirtyState = [](const std::string& state) {
        GameManager::removeDirtyState(state);
    };
    services.levelOfItem = [](const std::string& itemID) {
        GameManager* game = GameManager::Instance();
        return game != nullptr ? game->getLevelItem(itemID) : 0;
    };
    services.numberBoughtOfItem = [](const std::string& itemID) {
        GameManager* game = GameManager::Instance();
        return game != nullptr ? game->getNumberBoughtItem(itemID) : 0;
    };
    services.creatureGoalReached = [](const std::string& goalMub) {
        return chosenZoneReached(goalMub);
    };
    services.totalGoldGrowthCurrentZone = [] {
        GameManager* game = GameManager::Instance();
        return game != nullptr ? game->getTotalGoldGrowthCurrentZone() : std::string("0");
    };
    services.unlockedChainOfChosenZone = [] {
        GameManager* game = GameManager::Instance();
        if (game == nullptr) return std::vector<const CreatureItem*>{};
        return game->Database().getAllCreatureInfoInZone(game->ZoneChoosed(), false);
    };
    services.randomRange = [](int minInclusive, int maxExclusive) {
        engine::Engine* current = engine::Engine::current();
        return current != nullptr ? current->random().range(minInclusive, maxExclusive)
                                  : minInclusive;
    };
}

}  // namespace Mub
