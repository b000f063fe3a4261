#include <gtest/gtest.h>

#include "economy/MubUltis.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/tween/TweenManager.hpp"

namespace Mub {
namespace {

// A float tweened from 0 to 1 over one second, named `id`.
engine::PropertyTween& tweenValue(engine::TweenManager& tweens, float& value, const char* id) {
    return tweens
        .to<float>([&value] { return value; }, [&value](const float& v) { value = v; }, 1.0f, 1.0)
        .setId(id);
}

TEST(MubUltis, KillTweenStopsOnlyTheNamedTween) {
    engine::Engine engine;
    auto& tweens = engine::TweenManager::of(engine);
    float coins = 0.0f;
    float gems = 0.0f;
    tweenValue(tweens, coins, "coinJump");
    tweenValue(tweens, gems, "gemJump");
    engine.tick(0.25);
    const float coinsWhenKilled = coins;
    EXPECT_GT(coinsWhenKilled, 0.0f);

    MubUltis::KillTween("coinJump");
    engine.tick(0.25);
    engine.tick(1.0);
    EXPECT_FLOAT_EQ(coins, coinsWhenKilled);  // stopped where it was, not completed
    EXPECT_FLOAT_EQ(gems, 1.0f);
    EXPECT_FALSE(tweens.isTweening("coinJump"));
}

TEST(MubUltis, KillTweenWithNothingToKillDoesNothing) {
    MubUltis::KillTween("none");  // no engine at all
    engine::Engine engine;
    MubUltis::KillTween("none");  // an engine that never played a tween
    EXPECT_EQ(engine.findExtension<engine::TweenManager>(), nullptr);
    auto& tweens = engine::TweenManager::of(engine);
    float value = 0.0f;
    tweenValue(tweens, value, "other");
    MubUltis::KillTween("none");
    engine.tick(2.0);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

}  // namespace
}  // namespace Mub
