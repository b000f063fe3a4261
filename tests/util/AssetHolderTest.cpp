/*
 * Checks that AssetHolder files assets under their exact runtime type and stays alive when a scene
 * is loaded. Ensure() gives the one holder, addLoadedItem() adds to its lists, and FindAsset()
 * returns the first entry of the requested type's list.
 */
#include <gtest/gtest.h>

#include "engine/assets/BasicAssets.hpp"
#include "engine/scene/Engine.hpp"
#include "util/AssetHolder.hpp"

namespace {

using KepaEngine::Tools::AssetHolder;

// Adds nothing to its base, so the type is the only thing that can set it apart.
struct ZoneDatabase : engine::JsonAsset {
    using JsonAsset::JsonAsset;
};

TEST(AssetHolder, FilesAssetsByTheirOwnType) {
    engine::Engine engine;
    AssetHolder* holder = AssetHolder::Ensure();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->FindAsset<engine::JsonAsset>(), nullptr) << "created empty";

    auto game = std::make_shared<engine::JsonAsset>(nlohmann::json{{"name", "game"}});
    auto zones = std::make_shared<ZoneDatabase>(nlohmann::json{{"name", "zones"}});
    auto other = std::make_shared<engine::JsonAsset>(nlohmann::json{{"name", "other"}});
    auto text = std::make_shared<engine::TextAsset>("hello");
    holder->addLoadedItem({game, zones, nullptr, other});
    holder->addLoadedItem({text});

    EXPECT_EQ(holder->FindAsset<engine::JsonAsset>(), game);
    EXPECT_EQ(holder->FindAsset<ZoneDatabase>(), zones) << "a subtype has a list of its own";
    EXPECT_EQ(holder->FindAsset<engine::TextAsset>(), text);
    EXPECT_EQ(holder->FindAsset<engine::AtlasAsset>(), nullptr);
    // Three lists for four assets: the null entry makes none, and "game" and "other" share the
    // JsonAsset list.
    EXPECT_EQ(holder->assetLoaded.size(), 3u);
    EXPECT_EQ(holder->assetLoaded.at(typeid(engine::JsonAsset)).size(), 2u);
}

TEST(AssetHolder, OneHolderSurvivesSceneLoads) {
    engine::Engine engine;
    engine.registerScene("MainScene", [](engine::Scene&) {});
    AssetHolder* holder = AssetHolder::Ensure();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(AssetHolder::Ensure(), holder);
    holder->addLoadedItem({std::make_shared<engine::TextAsset>("kept")});
    engine.loadScene("MainScene");
    // Runs a frame after the load, so the holder is looked up with the scene change behind it.
    engine.tick(1.0 / 60.0);
    ASSERT_EQ(AssetHolder::Instance(), holder);
    EXPECT_EQ(holder->FindAsset<engine::TextAsset>()->text(), "kept");
}

}  // namespace
