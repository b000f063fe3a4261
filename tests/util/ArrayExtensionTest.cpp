/*
 * Pins down the list helpers at their edges: misses and duplicates in searches, appending with a
 * callback, shuffling from a seeded source, and finding the nearest value near the integer limits.
 * The shuffle tests create an Engine because Shuffle without a source argument draws from that
 * engine's random numbers; the other tests work on plain vectors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>

#include "engine/scene/Engine.hpp"
#include "util/ArrayExtension.hpp"

namespace {

namespace ax = KepaEngine::Tools::ArrayExtension;

TEST(ArrayExtension, FindIndexMissesDifferByOverload) {
    const std::vector<std::string> symbols{"Cherry", "Bell", "Seven", "Bell"};
    EXPECT_EQ(ax::findIndex(symbols, "Seven"), 2);
    EXPECT_EQ(ax::findIndex(symbols, "Bell"), 1);
    // For strings, 0 means either the first entry or a miss, so the index alone cannot tell a
    // caller whether the text is present. The other overloads answer -1.
    EXPECT_EQ(ax::findIndex(symbols, "Lemon"), 0) << "a missing string answers 0";
    EXPECT_EQ(ax::findIndex(std::vector<std::string>{}, "Lemon"), 0);

    // The variables a and c hold equal values, so the checks below can tell a comparison of
    // addresses from one of contents.
    int a = 1, b = 2, c = 1;
    const std::vector<int*> pointers{&a, &b};
    EXPECT_EQ(ax::findIndex(pointers, &b), 1);
    EXPECT_EQ(ax::findIndex(pointers, &c), -1) << "same value, other object: not found";
    EXPECT_TRUE(ax::checkExist(pointers, &a));
    EXPECT_FALSE(ax::checkExist(pointers, &c));
    EXPECT_EQ(ax::findIndex(std::vector<int>{4, 5}, 6), -1);
}

TEST(ArrayExtension, AddFromListAppendsInOrderAndSkipsHeldOnesWhenAsked) {
    std::vector<std::string> list{"a", "b"};
    std::vector<std::string> added;
    auto note = [&](const std::string& s) { added.push_back(s); };

    // Entries are tested against the list as it grows: "b" is already held, the first "c" is
    // appended, and the second "c" is then held too. The callback hears only of entries really
    // appended.
    ax::addFromList<std::string>(list, {"b", "c", "c"}, note, true);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(added, (std::vector<std::string>{"c"}));

    added.clear();
    ax::addFromList<std::string>(list, {"a", "d"}, note, false);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c", "a", "d"}));
    EXPECT_EQ(added, (std::vector<std::string>{"a", "d"}));

    ax::addFromList<std::string>(list, {"e"});  // no callback is fine
    EXPECT_EQ(list.back(), "e");
}

TEST(ArrayExtension, ShufflingFewerThanTwoDrawsNothing) {
    engine::Engine engine;
    engine.random().seed(7);
    // A copy taken in the seeded state. If the shuffles below draw nothing, both sources must give
    // the same next number.
    engine::Random untouched = engine.random();

    std::vector<int> one{42};
    ax::Shuffle(one);
    std::vector<int> none;
    ax::Shuffle(none);
    EXPECT_EQ(one, std::vector<int>{42});
    EXPECT_EQ(engine.random().next(), untouched.next()) << "the random source moved";
}

TEST(ArrayExtension, SeededShuffleRepeatsAndKeepsEveryEntry) {
    engine::Engine engine;
    std::vector<int> original(12);
    std::iota(original.begin(), original.end(), 0);

    // Reseeds the engine's source and shuffles a fresh copy, so a result depends on the seed alone
    // and not on earlier calls.
    auto shuffled = [&](std::uint64_t seed) {
        engine.random().seed(seed);
        auto list = original;
        ax::Shuffle(list);
        return list;
    };
    const auto first = shuffled(42);
    EXPECT_EQ(shuffled(42), first);
    EXPECT_NE(first, original);
    EXPECT_NE(shuffled(43), first);
    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), original.begin()));

    // A shuffle of n entries draws n - 1 numbers, whichever source it is given.
    engine::Random a(5), b(5);
    auto list = original;
    ax::Shuffle(list, a);
    // Starts at 1 to draw 11 numbers for 12 entries; the two equally seeded sources then stand at
    // the same place.
    for (std::size_t i = 1; i < original.size(); ++i)
        b.next();
    EXPECT_EQ(a.next(), b.next());
}

TEST(ArrayExtension, ClosestToPicksTheFirstNearestWithoutOverflow) {
    struct Case {
        std::vector<int> values;
        int target;
        int expected;
    };
    const Case cases[] = {
        {{1, 5, 9}, 6, 5},
        {{1, 5, 9}, 7, 5},  // a tie: the first one wins
        {{9, 5, 1}, 7, 9},
        {{-3, 3}, 0, -3},
        {{INT_MIN, INT_MAX}, INT_MAX, INT_MAX},
        {{INT_MAX, INT_MIN}, INT_MIN, INT_MIN},
        {{INT_MIN, 0}, INT_MAX, 0},        // INT_MAX - INT_MIN would overflow an int
        {{INT_MAX, 0}, INT_MIN, 0},        // so would INT_MIN - INT_MAX
        {{INT_MIN, INT_MAX}, 0, INT_MAX},  // INT_MIN lies one farther from 0
        {{}, 3, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "target " << c.target);
        EXPECT_EQ(ax::ClosestTo(c.values, c.target), c.expected);
    }
    // From -1 the minimum is 2^63 - 1 away and the maximum 2^63, which no longer fits a signed
    // 64-bit integer. The distance must therefore be measured without a signed subtraction.
    EXPECT_EQ(ax::ClosestTo(std::vector<std::int64_t>{INT64_MIN, INT64_MAX}, std::int64_t{-1}),
              INT64_MIN);
}

}  // namespace
