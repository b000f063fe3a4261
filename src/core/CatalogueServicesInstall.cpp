/*
 * Fills the catalogue's hooks with lambdas that ask the running game. Both public install
 * functions go through install(), which builds a fresh set of answers and moves them one by one
 * into the shared catalogueServices(), either over what is there or only into empty hooks. The
 * lambdas capture nothing and look up the game manager or engine when called, so installing needs
 * neither to exist.
 */
#include "core/CatalogueServicesInstall.hpp"

#include <utility>
#include <vector>

#include "boosters/BoosterServices.hpp"
#include "core/GameManager.hpp"
#include "data/catalogue/CatalogueServices.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/ZoneInfoSaved.hpp"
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
    // The search starts again from the front after each removal, so a "Mub" formed by joining the
    // two sides goes as well: "MMubub12" becomes "Mub12", then "12".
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
    // An empty frontier must stop here, since it would read as creature 0 and so meet a goal whose
    // ID holds no number.
    if (zone == nullptr || zone->CurentUnlock().empty()) return false;
    // Compared as numbers, not text: "Mub10" has reached "Mub9" because 10 >= 9, while a text
    // comparison would put it before.
    return creatureNumber(zone->CurentUnlock()) >= creatureNumber(goalMub);
}

namespace {

// Returns the game's answers (the booster hooks left unset).
CatalogueServices gameServices() {
    CatalogueServices services;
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
        // The income is an amount in text form, so having none is "0" rather than an empty string.
        return game != nullptr ? game->getTotalGoldGrowthCurrentZone() : std::string("0");
    };
    services.unlockedChainOfChosenZone = [] {
        GameManager* game = GameManager::Instance();
        if (game == nullptr) return std::vector<const CreatureItem*>{};
        return game->Database().getAllCreatureInfoInZone(game->ZoneChoosed(), false);
    };
    services.randomRange = [](int minInclusive, int maxExclusive) {
        engine::Engine* current = engine::Engine::current();
        // The upper end is exclusive. Without an engine there is no generator, and the lowest
        // value stands in because it lies within any non-empty range: (300, 1500) gives 300.
        return current != nullptr ? current->random().range(minInclusive, maxExclusive)
                                  : minInclusive;
    };
    return services;
}

// Moves `answer` into `hook` when replacing, or when the hook is empty. Both must be of the same
// function type, and `answer` should not be used afterwards as it may have been moved from.
template <class Hook>
void take(Hook& hook, Hook& answer, bool replace) {
    if (replace || !hook) hook = std::move(answer);
}

void install(bool replace) {
    CatalogueServices& services = catalogueServices();
    // Built anew for each install, because take() empties the answers it uses.
    CatalogueServices game = gameServices();
    // Each hook needs its own line here as well as a lambda in gameServices(); a hook added only
    // there would never reach the catalogue.
    take(services.loadAsset, game.loadAsset, replace);
    take(services.addDirtyState, game.addDirtyState, replace);
    take(services.removeDirtyState, game.removeDirtyState, replace);
    take(services.levelOfItem, game.levelOfItem, replace);
    take(services.numberBoughtOfItem, game.numberBoughtOfItem, replace);
    take(services.creatureGoalReached, game.creatureGoalReached, replace);
    take(services.totalGoldGrowthCurrentZone, game.totalGoldGrowthCurrentZone, replace);
    take(services.unlockedChainOfChosenZone, game.unlockedChainOfChosenZone, replace);
    take(services.randomRange, game.randomRange, replace);
    // The booster hooks are not among the answers above, so the same replace rule is passed on to
    // their own installer.
    installBoosterServices(replace);
}

}  // namespace

void installCatalogueServices() {
    install(true);
}

void installMissingCatalogueServices() {
    install(false);
}

}  // namespace Mub
