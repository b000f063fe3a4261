// End-to-end: crystals for merging. Past a zone's seventh kind every merge by hand fills the
// HUD's merge bar a step, and the merge that fills it pays a crystal. Played on the built
// driver over a copy of the shipped catalogue in which two merges make a crystal, so the
// play stays short.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "Player.hpp"
#include "support/TempDir.hpp"

namespace {

using mubtest::Player;
using nlohmann::json;

constexpr const char* kBar = "UI/HUD/InGameHud/MergeProgress/Fill";

// A copy of the shipped content whose merges per crystal start at `merges`.
std::filesystem::path catalogueWithMergesPerCrystal(const mubtest::TempDir& dir, int merges) {
    const std::filesystem::path copy = dir.path() / "content";
    std::filesystem::copy(std::filesystem::path(MUB_SOURCE_DIR) / "content", copy,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path index = copy / "catalogue" / "catalogue.json";
    std::ifstream in(index);
    std::stringstream text;
    text << in.rdbuf();
    json catalogue = json::parse(text.str());
    for (json& variable : catalogue["variables"]) {
        if (variable.value("id", "") != "TimeMixLimit") continue;
        variable["value"] = merges;
    }
    std::ofstream(index, std::ios::trunc) << catalogue.dump(2);
    return copy / "catalogue";
}

double barFill(Player& player) {
    const json bar = player.must(std::string("scene ") + kBar);
    return bar["objects"][0].value("fill", -1.0);
}

TEST(MergeCrystals, AMergePastTheSeventhKindFillsTheMergeBarAndTheLastOnePaysACrystal) {
    mubtest::TempDir dir;
    Player player({"--catalogue", catalogueWithMergesPerCrystal(dir, 2).string()});
    player.ready();
    ASSERT_TRUE(player.playGuide()) << player.story();
    player.closeAllDialogs();
    for (const std::string kind : {"Mub2", "Mub3", "Mub4", "Mub5", "Mub6"}) {
        player.climb(kind);
        ASSERT_FALSE(::testing::Test::HasFailure()) << kind << "\n" << player.story();
    }
    player.must("drag 400 0 -400 0 0.5");
    player.wait(1.5);
    ASSERT_EQ(player.page().value("map", ""), "Map1_2") << player.story();
    // Up to the seventh kind nothing counts.
    player.climb("Mub7");
    ASSERT_EQ(player.zone("Zone1").value("curentUnlock", ""), "Mub8") << player.story();
    EXPECT_EQ(player.setting("MixingTime"), json()) << player.story();
    EXPECT_EQ(barFill(player), 0.0);

    // Past it, a merge fills half the bar.
    player.climb("Mub8");
    ASSERT_EQ(player.zone("Zone1").value("curentUnlock", ""), "Mub9") << player.story();
    EXPECT_EQ(player.setting("MixingTime"), 1) << player.story();
    EXPECT_DOUBLE_EQ(barFill(player), 0.5);

    // The next one, of kinds the zone knows already, fills it: one crystal, the bar empty.
    const std::int64_t crystals = player.quantity("Crystal");
    player.haveTwo("Mub8");
    player.merge("Mub8");
    EXPECT_EQ(player.quantity("Crystal"), crystals + 1) << player.story();
    EXPECT_EQ(player.setting("MixingTime"), 0) << player.story();
    EXPECT_DOUBLE_EQ(barFill(player), 0.0);
    EXPECT_TRUE(player.dialogs().empty()) << player.dialogs();
}

}  // namespace
