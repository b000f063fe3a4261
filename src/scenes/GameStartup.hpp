#pragma once

// Getting a fresh engine ready to run the game: the save folder, the content folder, the hooks
// the catalogue calls into the game, the catalogue itself, and the request for the splash scene.
//
// The window app and the headless driver both start the game through here, once per engine
// (the driver's restart makes a new engine and starts again). The catalogue is read anew each
// time, as a new process would, so a restart never carries over run-time state of the last one.
//
// Contract: a broken catalogue starts nothing. The report comes back, the old catalogue is
// gone, no scene is asked for; the caller shows the report and stops.

#include <filesystem>
#include <string>

#include "data/catalogue/CatalogueReport.hpp"

namespace engine {
class Engine;
}

namespace Mub {

struct GameStartOptions {
    // The catalogue folder (its catalogue.json and the files it lists).
    std::filesystem::path catalogueDirectory;
    // The folder of assets.json; empty means the shipped content folder.
    std::filesystem::path contentDirectory;
    // The save folder; empty means the user's data folder.
    std::filesystem::path saveDirectory;
    // The folder of the build's generated art and sounds; empty leaves the "generated" root
    // unset (pictures and sounds then fail to load, logged, and the game runs without them).
    std::filesystem::path generatedDirectory;
    // The game's services server ("http://127.0.0.1:8790") the remote configuration is
    // fetched from; empty keeps the engine's own fetcher.
    std::string servicesUrl;
};

class GameStartup {
  public:
    // Readies `engine` (which must be the current engine) and asks it to load the splash
    // scene at the end of its next frame; the splash then loads the main scene behind the
    // loading screen. Returns the catalogue's report: empty when the game is on
    // its way, otherwise nothing was loaded.
    static CatalogueReport start(engine::Engine& engine, const GameStartOptions& options);

    // Installs the catalogue hooks the game answers so far: readiness ("Main"), asset loads
    // through the current engine, and draws from the engine's random source.
    static void installCatalogueServices();
    // Registers the asset kinds the loading screen's groups need and the manifest entry of
    // the container of catalogue objects.
    static void registerAssetKinds(engine::Engine& engine);
};

}  // namespace Mub
