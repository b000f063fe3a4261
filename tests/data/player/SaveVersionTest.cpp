// Every save layout the game ever wrote still loads into the same game. One fixture per
// layout (fixtures/saves/database-v<N>.json): after loading and starting, both give the
// player the same things.

#include <gtest/gtest.h>

#include <fstream>

#include "DatabaseFixture.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"

namespace {

using namespace Mub;

// The parameter is the fixture's file name, so each layout runs as a test of its own with a fresh
// database.
class SaveVersion : public mubtest::DatabaseFixture,
                    public ::testing::WithParamInterface<const char*> {
  protected:
    nlohmann::json fixture() const {
        const auto path =
            std::filesystem::path(MUB_SOURCE_DIR) / "tests/data/player/fixtures/saves" / GetParam();
        std::ifstream in(path);
        // A missing file leaves the stream failed and parse throws, so the test fails instead of
        // running on an empty save.
        return nlohmann::json::parse(in);
    }
};

TEST_P(SaveVersion, LoadsIntoTheSameGame) {
    db = fixture().get<GameDatabaseInstanced>();
    // Chosen before the start because the start moves a former purchase counter to the chosen
    // zone; the counts {3, 1} are expected under Zone1 below.
    chooseZone("Zone1");
    db.InitDatabase();

    ASSERT_NE(db.getItem("Coin"), nullptr);
    EXPECT_EQ(db.getItem("Coin")->quantity, "1250");
    EXPECT_EQ(db.getItem("Energy")->boughtNumber, 1);

    const auto standing = db.getAllCreatureInstanceInAdress("Zone1", "Map1_1");
    ASSERT_EQ(standing.size(), 2u);
    EXPECT_EQ(standing[0]->id, "Mub3");
    const auto* egg = dynamic_cast<const PackageCreatureInstanceSaved*>(standing[1]);
    ASSERT_NE(egg, nullptr) << "the egg is still an egg";
    EXPECT_EQ(egg->creature, "Mub2");
    EXPECT_EQ(egg->instanceID, "5");

    ASSERT_EQ(db.timeRestore.size(), 1u);
    // The saved count of 42 s becomes a start 42 s before the clock's zero.
    EXPECT_EQ(db.timeRestore[0]->firstTimeAdd, -42.0) << "resumes from its saved count";

    const ZoneInfoSaved& zone = *db.getZoneInfo("Zone1");
    EXPECT_EQ(zone.leaderSelected, (std::vector<ZoneInfoSaved::LeaderEntry>{{"Map1_1", "Mub1"}}));
    EXPECT_EQ(zone.CurentUnlock(), "Mub3");
    EXPECT_FALSE(db.getZoneInfo("Zone2")->IsUnLock()) << "a zone the save lacks is made";

    const CreatureInfoSaved& first = *db.getCreatureInfo("Mub1");
    EXPECT_FALSE(first.boughtNumberVariant.has_value());
    EXPECT_EQ(first.boughtNumberVariants.at("Zone1"), (CreatureInfoSaved::Counts{3, 1}));

    // Written again, it is in the current layout.
    const auto again = nlohmann::json(db).get<GameDatabaseInstanced>();
    EXPECT_EQ(nlohmann::json(again), nlohmann::json(db));
}

// A further layout needs its fixture file and its name in this list; a file alone is not picked
// up.
INSTANTIATE_TEST_SUITE_P(EveryLayout, SaveVersion,
                         ::testing::Values("database-v1.json", "database-v2.json"));

}  // namespace
