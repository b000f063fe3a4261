/*
 * Drives an Engine by hand, one tick() at a time with chosen frame lengths, and checks what each
 * tick does and in what order. Components, routines, hooks and posted functions append lines to a
 * shared Journal, which take() returns and empties, so each comparison covers the frames since the
 * last one. Other tests cover game, real and wall-clock time, posting from other threads,
 * extensions made on demand and the current engine. The seeded random generator is tested on its
 * own, without an engine.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <set>
#include <thread>

#include "Recorder.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Random.hpp"
#include "engine/scene/Routine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/WallClock.hpp"

using engine::Engine;
using engine::SceneObject;
using engine::Stage;
using mubtest::Journal;
using mubtest::Lines;
using mubtest::Recorder;

namespace {

class Frames : public ::testing::Test {
  protected:
    void SetUp() override { engine::setLogLevel(spdlog::level::off); }
    // Declared before the engine so that it is destroyed after it: components keep a reference to
    // this journal.
    Journal j;
    Engine e;
};

class StageProbe : public engine::Component {
  public:
    explicit StageProbe(Journal& journal) : j(journal) {}
    Journal& j;
    // Each turn of the loop spans one frame, with one line after the updates and one at its end.
    // The wait comes first, so starting the routine writes nothing yet.
    engine::Routine frames() {
        for (;;) {
            co_await engine::nextFrame();
            j.lines.push_back("routine");
            co_await engine::endOfFrame();
            j.lines.push_back("endOfFrame");
        }
    }

  protected:
    void start() override { j.lines.push_back("start"); }
    void update() override { j.lines.push_back("update"); }
    void lateUpdate() override { j.lines.push_back("lateUpdate"); }
};

TEST_F(Frames, OneTickRunsTheStagesInOrder) {
    auto* p = e.activeScene().createObject("p")->addComponent<StageProbe>(j);
    p->startRoutine(p->frames());
    // The hooks are added in the reverse of their running order, so the result shows that the
    // stage decides and not the order of adding.
    e.addStageHook(Stage::Draw, [&] { j.lines.push_back("draw"); });
    e.addStageHook(Stage::Tweens, [&] { j.lines.push_back("tweens"); });
    e.addStageHook(Stage::Input, [&] { j.lines.push_back("input"); });
    e.post([&] { j.lines.push_back("posted"); });
    e.atEndOfFrame([&] { j.lines.push_back("action"); });
    e.tick(0.1);
    EXPECT_EQ(j.take(), (Lines{"posted", "input", "start", "update", "routine", "tweens",
                               "lateUpdate", "draw", "endOfFrame", "action"}));
    // The second frame lacks "posted", "start" and "action", since each of these runs once, while
    // hooks and the routine go on.
    e.tick(0.1);
    EXPECT_EQ(j.take(),
              (Lines{"input", "update", "routine", "tweens", "lateUpdate", "draw", "endOfFrame"}));
}

TEST_F(Frames, StageHooksCanBeRemovedEvenFromInsideThemselves) {
    int runs = 0;
    Engine::HookId id = 0;
    // The hook captures id by reference because its value is known only after addStageHook
    // returns, when the lambda already exists.
    id = e.addStageHook(Stage::Tweens, [&] {
        ++runs;
        e.removeStageHook(id);
    });
    e.tick(0.1);
    e.tick(0.1);
    EXPECT_EQ(runs, 1);
    // Removing an id that was never handed out must do no harm.
    e.removeStageHook(12345);
}

TEST_F(Frames, TimeSeparatesGameAndRealTime) {
    e.tick(0.5);
    e.setTimeScale(0.5f);
    e.tick(1.0);
    e.setTimeScale(-3.0f);
    e.tick(1.0);
    e.tick(-1.0);
    e.tick(std::nan(""));
    // Real time adds 0.5 + 1 + 1 = 2.5. Game time adds 0.5, then 1 at half speed, then nothing, as
    // a negative scale counts as 0, giving 1.0. The negative and NaN steps still count as frames
    // but add no time.
    const engine::Time& t = e.time();
    EXPECT_EQ(t.frameCount, 5);
    EXPECT_DOUBLE_EQ(t.unscaledTime, 2.5);
    EXPECT_DOUBLE_EQ(t.time, 1.0);
    EXPECT_EQ(t.timeScale, 0.0f);
    EXPECT_EQ(t.deltaTime, 0.0);
    EXPECT_DOUBLE_EQ(t.realClock, 2.5);
}

// A window app shortens a frame that came after a long stop so nothing leaps; the real clock
// and the wall clock still count every second of it.
TEST_F(Frames, AShortenedFrameStillCountsItsWholeRealTime) {
    e.setWallClock(std::make_unique<engine::ManualWallClock>(1000.0));
    e.tick(0.25, 30.0);
    e.tick(0.5, 0.1);  // never less than the frame itself
    // Game time adds the frame lengths, 0.25 + 0.5 = 0.75. The real clock adds 30 and then 0.5,
    // because the 0.1 passed for the second frame is shorter than the frame itself.
    const engine::Time& t = e.time();
    EXPECT_DOUBLE_EQ(t.unscaledTime, 0.75);
    EXPECT_DOUBLE_EQ(t.time, 0.75);
    EXPECT_DOUBLE_EQ(t.realClock, 30.5);
    EXPECT_DOUBLE_EQ(e.wallClock().nowSeconds(), 1030.5);
}

TEST_F(Frames, ManualWallClockMovesWithTheFramesAndOnRequest) {
    auto clock = std::make_unique<engine::ManualWallClock>(1000.0);
    // Taken before ownership moves to the engine, so the test can still steer the clock.
    engine::ManualWallClock* c = clock.get();
    e.setWallClock(std::move(clock));
    e.setTimeScale(0.0f);
    e.tick(2.0);
    EXPECT_DOUBLE_EQ(e.wallClock().nowSeconds(), 1002.0) << "real time, not game time";
    c->advance(86400.0);
    EXPECT_DOUBLE_EQ(e.wallClock().nowSeconds(), 87402.0);
    c->set(5.0);
    EXPECT_DOUBLE_EQ(e.wallClock().nowSeconds(), 5.0);
    // Passing null keeps the clock already in place, which still reads 5.
    e.setWallClock(nullptr);
    EXPECT_DOUBLE_EQ(e.wallClock().nowSeconds(), 5.0);
    EXPECT_GT(engine::SystemWallClock().nowSeconds(), 1.6e9);
}

TEST_F(Frames, PostedFromOtherThreadsRunOnTheNextTickInOrderPerThread) {
    constexpr int kThreads = 4;
    constexpr int kEach = 250;
    // Needs no lock: the worker threads only post, and the posted functions that fill it run on
    // the thread that calls tick().
    std::vector<std::vector<int>> seen(kThreads);
    const auto mainThread = std::this_thread::get_id();
    std::atomic<int> offMain{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                e.post([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    seen[t].push_back(i);
                });
            }
        });
    }
    // Joining first makes sure that all 1000 functions are queued before the single tick that must
    // run them.
    for (auto& th : threads)
        th.join();
    for (const auto& s : seen)
        EXPECT_TRUE(s.empty()) << "nothing runs before a tick";
    e.tick(0.1);
    EXPECT_EQ(offMain.load(), 0);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<std::size_t>(kEach));
        // Order is promised within one thread only; functions from different threads may
        // interleave.
        EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
    }
}

TEST_F(Frames, PostedInsideAPostedFunctionWaitsForTheNextTick) {
    int n = 0;
    e.post([&] {
        ++n;
        e.post([&] { ++n; });
    });
    // Runs only what was queued when the tick took its posts, so a function that keeps posting
    // itself cannot hold up a frame forever.
    e.tick(0.1);
    EXPECT_EQ(n, 1);
    e.tick(0.1);
    EXPECT_EQ(n, 2);
}

TEST_F(Frames, EndOfFrameActionsRunBeforeTheDestroysOfThatFrame) {
    SceneObject* o = e.activeScene().createObject("o");
    o->addComponent<Recorder>(j, "o")->quiet = true;
    e.tick(0.1);
    j.take();
    // The object is only marked here. It goes at the end of the next tick, after the action queued
    // below, and an action added by that action waits one more frame.
    o->destroy();
    e.atEndOfFrame([&] {
        j.lines.push_back("action");
        e.atEndOfFrame([&] { j.lines.push_back("next"); });
    });
    e.tick(0.1);
    EXPECT_EQ(j.take(), (Lines{"action", "o.onDisable", "o.onDestroy"}));
    e.tick(0.1);
    EXPECT_EQ(j.take(), (Lines{"next"}));
}

struct Counter {
    explicit Counter(Engine& owner) : engine(owner) { ++made; }
    Engine& engine;
    int value = 0;
    // Shared by all engines in the process, which is why the test sets it back to zero first.
    static inline int made = 0;
};

struct DependsOnCounter {
    // Asks for another extension while this one is still being made, so the engine must cope with
    // nested creation.
    explicit DependsOnCounter(Engine& owner) : counter(owner.extension<Counter>()) {}
    Counter& counter;
};

TEST_F(Frames, ExtensionsAreMadeOnceOnFirstUse) {
    Counter::made = 0;
    EXPECT_EQ(e.findExtension<Counter>(), nullptr);
    auto& dep = e.extension<DependsOnCounter>();
    auto& c = e.extension<Counter>();
    EXPECT_EQ(&dep.counter, &c);
    EXPECT_EQ(&c.engine, &e);
    EXPECT_EQ(e.findExtension<Counter>(), &c);
    EXPECT_EQ(Counter::made, 1);
}

TEST_F(Frames, CurrentIsTheNewestLiveEngine) {
    EXPECT_EQ(Engine::current(), &e);
    {
        // The inner engine takes over as current while it lives, and its destructor has to hand
        // the role back to the outer one.
        Engine inner;
        EXPECT_EQ(Engine::current(), &inner);
    }
    EXPECT_EQ(Engine::current(), &e);
}

TEST(Random, TheSameSeedGivesTheSameSequenceEverywhere) {
    engine::Random a(42);
    engine::Random b;
    b.seed(42);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.next(), b.next());
    // Pinned so a change of algorithm, which would change every seeded run, cannot slip by.
    engine::Random pinned(1);
    EXPECT_EQ(pinned.next(), 0xb3f2af6d0fc710c5ULL);
    a.seed(7);
    const int first = a.range(0, 1000);
    a.seed(7);
    EXPECT_EQ(a.range(0, 1000), first);
}

TEST(Random, RangesStayInsideTheirBounds) {
    engine::Random r(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.range(-2, 3);
        // Whole-number ranges leave out the upper bound, so -2 to 3 gives the five values -2 to 2.
        // The float checks allow the upper bound itself.
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const float f = r.value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        const float g = r.range(0.5f, 1.5f);
        ASSERT_GE(g, 0.5f);
        ASSERT_LE(g, 1.5f);
    }
    EXPECT_EQ(seen.size(), 5u) << "every value of a small range shows up";
    EXPECT_EQ(r.range(5, 5), 5);
    // An empty or reversed range gives its lower argument back.
    EXPECT_EQ(r.range(5, 1), 5);
    EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
    // The width of this range, 4294967295, does not fit an int, so computing it as one would
    // overflow.
    const int wide = r.range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

}  // namespace
