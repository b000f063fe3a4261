#pragma once

// A game manager on a fresh engine over a real save folder in a temp dir, with the shipped
// catalogue. Each test gets a new engine (so readiness counters, dirty map and save block start
// clean) and an empty event bus. restart() quits the app as a player does and starts the game
// again on the same folder with a new engine.
// Usage: GameManager& game = startGame(); runFor(2.5); EXPECT_TRUE(fileOnDisk("Inventory.es"));

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "core/GameManager.hpp"
#include "core/SaveRouting.hpp"
#include "data/player/DatabaseLinks.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "support/TempDir.hpp"

namespace mubtest {

class GameManagerFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    GameManagerFixture() { newEngine(); }
    ~GameManagerFixture() override {
        engine_.reset();
        Mub::resetDatabaseLinks();
    }

    // Makes the game manager's object in the active scene; its start-up runs at once.
    Mub::GameManager& startGame() {
        engine::SceneObject* holder = engine_->activeScene().createObject("GameManager");
        manager_ = holder->addComponent<Mub::GameManager>();
        return *manager_;
    }
    // Quits as the app does (saving), then starts again on the same folder with a new engine.
    Mub::GameManager& restart() {
        engine_->applicationQuit();
        engine_.reset();
        newEngine();
        return startGame();
    }

    // Runs frames of 1/60 s until `seconds` have passed.
    void runFor(double seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i)
            engine_->tick(kFrame);
    }

    engine::Engine& engine() { return *engine_; }
    Mub::GameManager& game() { return *manager_; }
    Mub::SaveRouting& routing() { return Mub::SaveRouting::of(*engine_); }
    engine::SaveStore& store() { return routing().store(); }

    // Leaves `file` on disk with the keys of `contents`, as an earlier run of the game did.
    void writeEarlierRun(std::string_view file, const nlohmann::json& contents) {
        engine::SaveStore earlier(dir.path());
        for (const auto& [key, value] : contents.items())
            earlier.saveValue(key, value, file);
        ASSERT_TRUE(earlier.storeCachedFile(file));
    }
    // Copies a fixture file of this folder into the save folder under `name`.
    void copyFixture(const std::string& fixture, const std::string& name) {
        std::filesystem::copy_file(
            std::filesystem::path(MUB_SOURCE_DIR) / "tests/core/gamemanager/fixtures" / fixture,
            dir.path() / name);
    }
    // Returns the key-value object of `file` as it is on disk (null when there is none).
    nlohmann::json onDisk(const std::string& file) const {
        std::ifstream in(dir.path() / file);
        if (!in) return nullptr;
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str(), nullptr, false);
    }
    bool fileOnDisk(const std::string& file) const {
        return std::filesystem::exists(dir.path() / file);
    }

    TempDir dir;

  private:
    void newEngine() {
        engine_ = std::make_unique<engine::Engine>();
        Mub::SaveRouting::of(*engine_).openFolder(dir.path());
    }

    std::unique_ptr<engine::Engine> engine_;
    Mub::GameManager* manager_ = nullptr;
};

}  // namespace mubtest
