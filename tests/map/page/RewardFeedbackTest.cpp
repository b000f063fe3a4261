// A hatch and a merge read as rewards: a burst where it happens, the new creature popping out a
// size too big before it settles, and a chime of its own, all inside the loop's timings (the
// twins still slide together in a quarter of a second, a birth still settles within a second).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "audio/AudioDatabase.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Sprite.hpp"
#include "map/MapTemplates.hpp"
#include "map/page/MapPageFixture.hpp"

namespace mubtest {
namespace {

class RewardFeedbackTest : public MapPageFixture {
  protected:
    // Returns the live objects of the page's pool of `templateName`.
    std::vector<engine::SceneObject*> playing(const std::string& templateName) {
        std::vector<engine::SceneObject*> live;
        engine::SceneObject* pools = layer->attachMent.get();
        if (pools == nullptr) return live;
        for (engine::SceneObject* pool : pools->children()) {
            if (pool->name() != "[Pool]" + templateName) continue;
            for (engine::SceneObject* burst : pool->children()) {
                if (burst->activeSelf()) live.push_back(burst);
            }
        }
        return live;
    }
    // The largest and the last picture scale of `kind`'s new creature over `seconds`.
    std::pair<float, float> growth(const std::string& kind, double seconds) {
        float largest = 0.0f;
        float last = 0.0f;
        for (double t = 0; t < seconds; t += kFrame) {
            frame();
            for (const auto& c : layer->CreatureAlive()) {
                if (c && c->info() != nullptr && c->info()->id == kind && c->skin) {
                    last = c->skin->gameObject().localScale().x;
                    largest = std::max(largest, last);
                }
            }
        }
        return {largest, last};
    }
};

TEST_F(RewardFeedbackTest, AnEggOpensWithABurstAndItsCreaturePopsOut) {
    auto egg = std::make_unique<Mub::PackageCreatureInstanceSaved>("900", "EggZone1", "Mub1");
    Mub::Creature* shown = show(layer->info()->append(std::move(egg)));
    ASSERT_NE(shown, nullptr);
    shown->gameObject().setLocalPosition({-120.0f, 80.0f, 0.0f});
    tap(*shown);
    const std::vector<engine::SceneObject*> bursts = playing(Mub::kHatchEffectTemplate);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->localPosition(), (engine::Vec3{-120.0f, 80.0f, 0.0f}));
    const auto [largest, last] = growth("Mub1", 1.05);
    EXPECT_GT(largest, 1.2f) << "a pop, not a plain grow";
    EXPECT_NEAR(last, 1.0f, 0.02f) << "settled within the birth's second";
    // The burst is over and back in its pool.
    run(0.5);
    EXPECT_TRUE(playing(Mub::kHatchEffectTemplate).empty());
}

TEST_F(RewardFeedbackTest, AMergeLandsWithABurstAndAPopInTheSameQuarterSecond) {
    Mub::Creature* a = put("Mub1", {-100.0f, 0.0f});
    Mub::Creature* b = put("Mub1", {100.0f, 0.0f});
    ASSERT_TRUE(a != nullptr && b != nullptr);
    tap(*a);
    ASSERT_EQ(layer->Effecting(), 1);
    const std::string burst = Mub::mergeEffectTemplate("Mub1");
    run(Mub::MapLayer::kMergeSlide - 2 * kFrame);
    EXPECT_EQ(layer->Effecting(), 1) << "still sliding";
    EXPECT_TRUE(playing(burst).empty());
    run(3 * kFrame);
    EXPECT_EQ(layer->Effecting(), 0) << "merged after the same slide as before";
    EXPECT_EQ(playing(burst).size(), 1u);
    const auto [largest, last] = growth("Mub2", 1.05);
    EXPECT_GT(largest, 1.2f);
    EXPECT_NEAR(last, 1.0f, 0.02f);
}

TEST(RewardSounds, HatchAndMergeHaveChimesOfTheirOwn) {
    std::ifstream in(std::filesystem::path(MUB_SOURCE_DIR) / "content" / "audio" / "audio.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto sounds = KepaEngine::Audio::AudioDatabase::decode(text);
    for (const auto& [group, clip] :
         {std::pair{"Hatch", "Audio/HatchChime"}, std::pair{"MergeReward", "Audio/MergeChime"}}) {
        const KepaEngine::Audio::SoundGroup* found = sounds->findGroup(group);
        ASSERT_NE(found, nullptr) << group;
        ASSERT_FALSE(found->clips.empty()) << group;
        ASSERT_FALSE(found->clips.front().elements.empty()) << group;
        EXPECT_EQ(found->clips.front().elements.front().clipRef.address(), clip) << group;
    }
}

}  // namespace
}  // namespace mubtest
