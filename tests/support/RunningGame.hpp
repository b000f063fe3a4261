#pragma once

// A game manager running in a GameWorld (a fresh engine over a save folder of its own), with
// the shipped catalogue and the game's catalogue hooks installed, the engine's random source
// seeded, and the net clock refused (the device's clock is used). Usage:
// class MyTest : public mubtest::RunningGame {}; ... place("Mub2", 3); frame(); A test that needs
// other design data passes its own catalogue folder to the constructor.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/CatalogueServicesInstall.hpp"
#include "core/GameManager.hpp"
#include "core/SaveRouting.hpp"
#include "data/catalogue/CatalogueServices.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/CreatureInstanceSaved.hpp"
#include "data/player/DatabaseLinks.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "support/GameWorld.hpp"
#include "support/OfflineNetTime.hpp"
#include "support/TempDir.hpp"

namespace mubtest {

class RunningGame : public ::testing::Test, public GameWorld {
  protected:
    static constexpr std::uint64_t kSeed = 20240611;

    RunningGame() : RunningGame(std::filesystem::path()) {}
    // Plays on the catalogue in `catalogueDirectory` instead of the shipped one (installed in
    // this test's engine, so it goes with it).
    explicit RunningGame(const std::filesystem::path& catalogueDirectory) {
        engine().random().seed(kSeed);
        Mub::installCatalogueServices();
        if (!catalogueDirectory.empty()) {
            const Mub::CatalogueReport report = Mub::GameDatabase::installFrom(catalogueDirectory);
            EXPECT_TRUE(report.empty()) << report.text();
        }
        engine::SceneObject* holder = engine().activeScene().createObject("GameManager");
        manager_ = holder->addComponent<Mub::GameManager>();
    }
    // The engine goes while the net clock is still refused.
    ~RunningGame() override { endEngine(); }

    Mub::GameManager& game() { return *manager_; }
    Mub::GameDatabaseInstanced& database() { return manager_->Database(); }
    const Mub::GameDatabase& catalogue() { return Mub::GameDatabase::Instance(); }

    // Returns the player's record of the common item `itemID` (made when missing).
    Mub::BaseItemGameInstanced& record(const std::string& itemID) {
        Mub::BaseItemGameInstanced* found = database().getItem(itemID);
        EXPECT_NE(found, nullptr) << itemID;
        return *found;
    }
    // Returns the amount the player owns of `itemID`, in plain digits.
    std::string owned(const std::string& itemID) { return record(itemID).QuantityBig().toString(); }

    // Stands a creature of the kind `kind` at `level` on its page of the chosen zone, as a
    // merge or a purchase leaves it (no event); returns it.
    Mub::CreatureInstanceSaved* place(const std::string& kind, int level = 1) {
        const int id = manager_->GenerateID();
        manager_->GenerateID(id + 1);
        auto instance = std::make_unique<Mub::CreatureInstanceSaved>(std::to_string(id), kind);
        instance->level = level;
        Mub::CreatureInstanceSaved* raw = instance.get();
        if (database().worldData.addCreature(std::move(instance), manager_->ZoneChoosed()) ==
            nullptr) {
            ADD_FAILURE() << kind << " has no page";
            return nullptr;
        }
        return raw;
    }

    OfflineNetTime offline;

  private:
    Mub::GameManager* manager_ = nullptr;
};

}  // namespace mubtest
