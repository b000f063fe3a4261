/*
 * Checks how a pair of state and asset is built and read from JSON: the defaults of a new one,
 * fields left out or null, a round trip, and wrong types, which must throw.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "core/GenericBehavior.hpp"

namespace {

using KepaEngine::Tools::IconBehavior;
using KepaEngine::Tools::ModelBehavior;

TEST(GenericBehaviorTest, NewPairShowsTheDefaultStateAndNoAsset) {
    IconBehavior icon;
    EXPECT_EQ(icon.State, "Default");
    EXPECT_FALSE(icon.Icon.hasAddress());
    EXPECT_EQ(icon.size, (engine::Vec2{0.0f, 0.0f}));
}

TEST(GenericBehaviorTest, ReadsTheCatalogueFormAndLeftOutFields) {
    const auto list = nlohmann::json::parse(R"([
        {"State": "BGMub1", "Icon": "sprites/bg_mub1", "size": {"x": 1080, "y": 1920}},
        {"Icon": "models/mub2"},
        {"State": "X4", "Icon": null, "size": {"x": 64}}
    ])")
                          .get<std::vector<ModelBehavior>>();
    // A missing State becomes "Default" and a null Icon means no address. Size is filled in by
    // coordinate, so {"x": 64} gives 64 by 0.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].State, "BGMub1");
    EXPECT_EQ(list[0].Icon.address(), "sprites/bg_mub1");
    EXPECT_EQ(list[0].size, (engine::Vec2{1080.0f, 1920.0f}));
    EXPECT_EQ(list[1].State, "Default");
    EXPECT_EQ(list[1].Icon.address(), "models/mub2");
    EXPECT_FALSE(list[2].Icon.hasAddress());
    EXPECT_EQ(list[2].size, (engine::Vec2{64.0f, 0.0f}));

    // Writing a pair and reading it back must lose nothing.
    const auto again = nlohmann::json(list[0]).get<ModelBehavior>();
    EXPECT_EQ(again.State, list[0].State);
    EXPECT_EQ(again.Icon, list[0].Icon);
    EXPECT_EQ(again.size, list[0].size);
}

TEST(GenericBehaviorTest, WrongFieldTypeIsReportedNotGuessed) {
    // Each text breaks one field, and the error has to be the JSON library's own exception type.
    for (const char* text : {R"({"State": 3})", R"({"Icon": 7})", R"({"size": {"x": "wide"}})"}) {
        EXPECT_THROW(nlohmann::json::parse(text).get<IconBehavior>(), nlohmann::json::exception)
            << text;
    }
}

}  // namespace
