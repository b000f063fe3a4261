#include "GameSession.hpp"

#include <unistd.h>

#include <system_error>

#include "core/GameManager.hpp"
#include "core/SaveRouting.hpp"
#include "core/SceneManager.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/WallClock.hpp"
#include "scenes/GameStartup.hpp"

namespace mubdriver {

GameSession::GameSession(SessionSettings settings) : settings_(std::move(settings)) {}

GameSession::~GameSession() {
    if (running()) quit();
}

Mub::CatalogueReport GameSession::start(double wallSeconds) {
    if (running()) quit();
    engine_ = std::make_unique<engine::Engine>();
    auto clock = std::make_unique<engine::ManualWallClock>(wallSeconds);
    clock_ = clock.get();
    engine_->setWallClock(std::move(clock));
    engine_->random().seed(settings_.seed);
    // Every asset then arrives exactly one frame after it was asked for, so runs repeat.
    engine_->extension<engine::AssetSystem>().setDeterministic(true);
    if (settings_.prepare) settings_.prepare(*engine_);

    Mub::GameStartOptions options;
    options.catalogueDirectory = settings_.catalogueDirectory;
    options.saveDirectory = settings_.saveDirectory;
    options.generatedDirectory = MUB_GENERATED_DIR;
    Mub::CatalogueReport report = Mub::GameStartup::start(*engine_, options);
    if (!report.empty()) {
        stoppedAt_ = wallSeconds;
        clock_ = nullptr;
        engine_.reset();
        return report;
    }
    ++starts_;
    tick(1);
    // The game's services come with the loading screen's first stages; a script's first
    // command finds them running, as a player's first touch would.
    for (int i = 0; i < kStartFrameLimit && !servicesUp(); ++i)
        tick(1);
    return report;
}

bool GameSession::servicesUp() const {
    const Mub::SceneManager* loader = Mub::SceneManager::InstanceRaw();
    if (loader != nullptr && loader->failed()) return true;
    return Mub::GameManager::InstanceRaw() != nullptr;
}

void GameSession::tick(std::int64_t frames) {
    if (!engine_) return;
    for (std::int64_t i = 0; i < frames; ++i)
        engine_->tick(kFrameSeconds);
}

void GameSession::quit() {
    if (!engine_) return;
    engine_->applicationQuit();
    stoppedAt_ = clock_->nowSeconds();
    clock_ = nullptr;
    engine_.reset();
}

void GameSession::kill() {
    if (!engine_) return;
    // Whatever the game would still write on its way out lands here and is thrown away, so
    // the save folder is left exactly as the last save made it.
    std::error_code error;
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path(error) /
        ("mub-driver-killed-" + std::to_string(::getpid()) + "-" + std::to_string(starts_));
    Mub::SaveRouting::of(*engine_).openFolder(scratch);
    stoppedAt_ = clock_->nowSeconds();
    clock_ = nullptr;
    engine_.reset();
    std::filesystem::remove_all(scratch, error);
}

double GameSession::wallSeconds() const {
    return clock_ ? clock_->nowSeconds() : stoppedAt_;
}

}  // namespace mubdriver
