/*
 * Drives the named readiness counters through GameManager's static calls, without making a game
 * manager object. Raising a name adds one, releasing it takes one away, and a name is ready once
 * it has been raised and stands at zero again. The counts belong to the current engine, so each
 * test makes an Engine before its first call, even where the variable is not used again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.hpp"
#include "core/ReadinessCounters.hpp"
#include "engine/scene/Engine.hpp"

namespace {

using Mub::GameManager;

struct ReadinessCase {
    const char* name;
    std::vector<std::string> steps;  // "+" raises "Main", "-" lowers it
    bool ready;
};

class ReadinessTest : public ::testing::TestWithParam<ReadinessCase> {};

TEST_P(ReadinessTest, MainIsReadyOnlyWhenRaisedAndBackAtZero) {
    engine::Engine engine;
    for (const std::string& step : GetParam().steps) {
        if (step == "+") GameManager::addDirtyState("Main");
        if (step == "-") GameManager::removeDirtyState("Main");
    }
    // Asked once, after the last step: "+", "-", "-" passes through 0 on its way to -1 and ends
    // not ready.
    EXPECT_EQ(GameManager::readyForThisState("Main"), GetParam().ready);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ReadinessTest,
    ::testing::Values(ReadinessCase{"NeverRaised", {}, false},
                      ReadinessCase{"LoweredWithoutRaise", {"-"}, false},
                      ReadinessCase{"OneLoadPending", {"+"}, false},
                      ReadinessCase{"TwoLoadsPending", {"+", "+"}, false},
                      ReadinessCase{"OneOfTwoDone", {"+", "+", "-"}, false},
                      ReadinessCase{"BothDone", {"+", "+", "-", "-"}, true},
                      // No lower bound: one release too many needs one more hold to balance.
                      ReadinessCase{"ReleasedTooOften", {"+", "-", "-"}, false},
                      ReadinessCase{"RebalancedAfterTooMany", {"+", "-", "-", "+"}, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ReadinessCounters, NamesAreIndependent) {
    engine::Engine engine;
    GameManager::addDirtyState("Main");
    GameManager::addDirtyState("Other");
    GameManager::removeDirtyState("Other");
    EXPECT_FALSE(GameManager::readyForThisState("Main"));
    EXPECT_TRUE(GameManager::readyForThisState("Other"));
}

TEST(ReadinessCounters, EachEngineStartsWithNoNames) {
    {
        engine::Engine first;
        GameManager::addDirtyState("Main");
        EXPECT_EQ(Mub::ReadinessCounters::current().count("Main"), 1);
    }
    // The first engine ended with "Main" still at 1. If the counts outlived it, the next check
    // would find that 1.
    engine::Engine second;
    EXPECT_EQ(Mub::ReadinessCounters::current().count("Main"), 0);
    // A count of 0 is not enough: "Main" was not raised in this engine.
    EXPECT_FALSE(GameManager::readyForThisState("Main"));
}

}  // namespace
