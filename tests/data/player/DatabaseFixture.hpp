#pragma once

// A player's database on a catalogue of its own, inside a GameWorld (a fresh engine whose save
// folder is a temporary directory). The database is the linked one (DatabaseLinks), loose settings
// and dirty marks go through the engine's real save routing, and the "Recorder" behaviour module
// notes every call it gets in `calls` ("onAdded Gem"), so tests can check what a record told it.
//
// Usage: `class MyTest : public DatabaseFixture {};` then `loadCatalogue("small")` (the default
// in SetUp) or `loadShippedCatalogue()`, then work on `db`.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "core/KpEventManager.hpp"
#include "core/SaveRouting.hpp"
#include "data/catalogue/CatalogueLoader.hpp"
#include "data/catalogue/CatalogueServices.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/IMachineItem.hpp"
#include "data/player/DatabaseLinks.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "engine/scene/Engine.hpp"
#include "support/GameWorld.hpp"

namespace mubtest {

// Collects every event of type E raised while it lives.
template <class E>
class Heard : public KepaEngine::Tools::KpEventListener<E> {
  public:
    Heard() { KepaEngine::Tools::KpEventManager::AddListener<E>(this); }
    ~Heard() override { KepaEngine::Tools::KpEventManager::RemoveListener<E>(this); }
    void OnKpEvent(E event) override { events.push_back(std::move(event)); }
    std::vector<E> events;
};

class DatabaseFixture : public ::testing::Test, public GameWorld {
  protected:
    void SetUp() override {
        Mub::catalogueServices().makeMachine = [this](const Mub::MachineDesign& wanted) {
            std::shared_ptr<Mub::IMachineItem> made;
            if (wanted.kind == "Recorder") made = std::make_shared<Recorder>(calls);
            return made;
        };
        Mub::databaseLinks().database = [this] { return &db; };
        loadCatalogue("small");
    }

    // The links point at `db`, which goes before the world does.
    void TearDown() override { Mub::resetDatabaseLinks(); }

    // Installs the fixture catalogue tests/data/player/fixtures/<name> (design rules off).
    void loadCatalogue(const std::string& name) {
        const auto folder =
            std::filesystem::path(MUB_SOURCE_DIR) / "tests/data/player/fixtures" / name;
        Mub::CatalogueLoadOptions options;
        options.checkDesignRules = false;
        auto loaded = Mub::loadCatalogue(folder, options);
        ASSERT_TRUE(loaded.database) << loaded.report.text();
        Mub::GameDatabase::setInstance(std::move(loaded.database));
    }

    // Installs the shipped catalogue (content/catalogue).
    void loadShippedCatalogue() {
        Mub::GameDatabase::resetInstance();
        const auto report = Mub::GameDatabase::installFrom(Mub::GameDatabase::defaultDirectory());
        ASSERT_TRUE(report.empty()) << report.text();
    }

    // Chooses `zone` the way the game stores it.
    void chooseZone(const std::string& zone) { routing().saveSetting("ZoneChoosed", zone); }

    // Returns the record of `itemID` holding `quantity`, as the inventory would.
    Mub::BaseItemGameInstanced& owned(const std::string& itemID, const std::string& quantity) {
        Mub::BaseItemGameInstanced* record = db.getItem(itemID);
        EXPECT_NE(record, nullptr) << itemID;
        record->quantity = quantity;
        record->EmptySlot = quantity == "0";
        return *record;
    }

    // Every call the "Recorder" modules got, as "onAdded Gem".
    std::vector<std::string> calls;
    Mub::GameDatabaseInstanced db;

  private:
    class Recorder : public Mub::IMachineItem {
      public:
        explicit Recorder(std::vector<std::string>& log) : log_(log) {}
        void onEnable(Mub::BaseItemGameInstanced& slot) override { note("onEnable", slot); }
        void onAdded(Mub::BaseItemGameInstanced& slot) override { note("onAdded", slot); }
        void onRemoved(Mub::BaseItemGameInstanced& slot) override { note("onRemoved", slot); }
        void onDirtyChange(Mub::BaseItemGameInstanced& slot) override {
            note("onDirtyChange", slot);
        }

      private:
        void note(const char* what, const Mub::BaseItemGameInstanced& slot) {
            log_.push_back(std::string(what) + " " + slot.itemID);
        }
        std::vector<std::string>& log_;
    };
};

}  // namespace mubtest
