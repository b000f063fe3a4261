#pragma once

// A game manager in a GameWorld (a fresh engine over a real save folder in a temp dir), with the
// shipped catalogue. Each test gets a new engine, so readiness counters, dirty map, save block
// and event bus start clean. restart() quits the app as a player does and starts the game again
// on the same folder with a new engine.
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
#include "support/GameWorld.hpp"

namespace mubtest {

class GameManagerFixture : public ::testing::Test, public GameWorld {
  protected:
    // Makes the game manager's object in the active scene; its start-up runs at once.
    Mub::GameManager& startGame() {
        engine::SceneObject* holder = engine().activeScene().createObject("GameManager");
        manager_ = holder->addComponent<Mub::GameManager>();
        return *manager_;
    }
    // Quits as the app does (saving), then starts again on the same folder with a new engine.
    Mub::GameManager& restart() {
        restartEngine();
        return startGame();
    }

    // Runs frames of 1/60 s until `seconds` have passed.
    void runFor(double seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i)
            frame();
    }

    Mub::GameManager& game() { return *manager_; }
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

  private:
    Mub::GameManager* manager_ = nullptr;
};

}  // namespace mubtest
