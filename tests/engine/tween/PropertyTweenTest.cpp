/*
 * Plays property tweens on simulated frames and checks the values they write, how often their
 * callbacks run and when they let go. A test starts a tween on a scene object or on a local
 * variable through a setter lambda, moves time on with single ticks or with run, and then
 * compares. Engine, tween manager and event list come from the shared fixture. Delay, loops and
 * relative mode are chained right after creation, because a tween that has started no longer takes
 * them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "TweenFixture.hpp"
#include "engine/tween/TweenHandle.hpp"

namespace engine {
namespace {

using PropertyTweenTest = TweenFixture;

TEST_F(PropertyTweenTest, MovesAlongItsCurveAndCompletesOnce) {
    SceneObject& o = object();
    int completes = 0;
    tween::moveTo(o, {100, -40, 0}, 1.0).setEase(Ease::Linear).onComplete([&] { ++completes; });
    engine.tick(0.25);
    EXPECT_FLOAT_EQ(o.localPosition().x, 25.0f);
    EXPECT_FLOAT_EQ(o.localPosition().y, -10.0f);
    // 0.25 and 0.75 add up to 1 exactly in binary, so the end can be compared without a tolerance.
    engine.tick(0.75);
    EXPECT_EQ(o.localPosition(), Vec3(100, -40, 0));
    EXPECT_EQ(completes, 1);
    o.setLocalPosition({0, 0, 0});
    run(1.0);
    EXPECT_EQ(o.localPosition(), Vec3(0, 0, 0)) << "a finished tween must let go";
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(PropertyTweenTest, UsesAGentleSlowDownWhenNoCurveIsGiven) {
    SceneObject& o = object();
    tween::moveXTo(o, 100, 1.0);
    engine.tick(0.5);
    // The default curve slows down quadratically: at half time it has covered 1 - 0.5 * 0.5 = 0.75
    // of the way, where a linear one would stand at 50.
    EXPECT_FLOAT_EQ(o.localPosition().x, 75.0f);
}

TEST_F(PropertyTweenTest, EndsOnTimeWhenFramesDoNotAddUpExactly) {
    SceneObject& o = object();
    bool done = false;
    tween::moveXTo(o, 1, 1.0).onComplete([&] { done = true; });
    // Sixty steps of 1/60 need not add up to exactly 1 in floating point. The tween must still end
    // on the sixtieth frame and not a frame later.
    for (int i = 0; i < 60; ++i)
        engine.tick(1.0 / 60.0);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(o.localPosition().x, 1.0f);
}

TEST_F(PropertyTweenTest, RelativeEndIsAnOffsetFromWhereTheObjectIsWhenTheDelayEnds) {
    SceneObject& o = object();
    o.setLocalPosition({10, 0, 0});
    tween::moveTo(o, {0, 450, 0}, 1.5).setRelative().setDelay(0.5).setEase(Ease::InQuad);
    engine.tick(0.25);
    EXPECT_EQ(o.localPosition(), Vec3(10, 0, 0)) << "nothing moves during the delay";
    o.setLocalPosition({10, 100, 0});  // moved by something else before the tween starts
    // The run covers the remaining 0.25 s of delay and the 1.5 s of movement. The start is read
    // when the delay ends, so y goes from 100 to 100 + 450 = 550; read at creation it would end at
    // 450.
    run(1.75);
    EXPECT_EQ(o.localPosition(), Vec3(10, 550, 0));
}

TEST_F(PropertyTweenTest, RelativeValueTweenWithFixedStartOffsetsFromThatStart) {
    float v = 0;
    // With a relative end the 3 is a distance from the given start, so the tween ends at 5 + 3 =
    // 8.
    tween::floatTo(5, 3, 1.0, [&](float x) { v = x; }).setRelative().setEase(Ease::Linear);
    engine.tick(1.0);
    EXPECT_FLOAT_EQ(v, 8.0f);
}

// One row of the loop table. A yoyo plays every second loop backwards: 1.25 s is a quarter into
// the return, so the value is 10 - 2.5 = 7.5, and an even number of loops ends back at 0.
struct LoopCase {
    // A negative count never ends.
    int loops;
    LoopType type;
    double at;  // seconds after the start
    float value;
    bool complete;
};

// floatTo(0, 10, 1 s), linear; values after `at` seconds.
const LoopCase kLoopCases[] = {
    {3, LoopType::Restart, 0.5, 5.0f, false},
    {3, LoopType::Restart, 1.25, 2.5f, false},
    {3, LoopType::Restart, 2.75, 7.5f, false},
    {3, LoopType::Restart, 3.0, 10.0f, true},
    {3, LoopType::Restart, 9.0, 10.0f, true},
    {2, LoopType::Yoyo, 1.25, 7.5f, false},
    {2, LoopType::Yoyo, 2.0, 0.0f, true},
    {3, LoopType::Yoyo, 2.5, 5.0f, false},
    {3, LoopType::Yoyo, 3.0, 10.0f, true},
    {-1, LoopType::Restart, 100.25, 2.5f, false},
    {-1, LoopType::Yoyo, 101.25, 7.5f, false},
    {0, LoopType::Restart, 1.0, 10.0f, true},  // 0 loops plays once
};

TEST_F(PropertyTweenTest, LoopsRestartOrYoyoInOneLongFrameOrManySmallOnes) {
    // The outcome must not depend on how time is cut into frames. The times in the table are
    // multiples of 0.125, so the small steps add up to them exactly.
    for (bool oneFrame : {true, false}) {
        for (const LoopCase& c : kLoopCases) {
            SCOPED_TRACE(testing::Message()
                         << "loops " << c.loops << " yoyo " << (c.type == LoopType::Yoyo) << " at "
                         << c.at << (oneFrame ? " in one frame" : " in small frames"));
            // Starts outside the tween's range, so a tween that never writes cannot pass for one
            // standing at 0.
            float v = -1;
            int completes = 0;
            Tween& t = tweens.fromTo<float>(0, 10, 1.0, [&](float x) { v = x; })
                           .setEase(Ease::Linear)
                           .setLoops(c.loops, c.type)
                           .onComplete([&] { ++completes; });
            // Some cases finish, and their tween is dropped, before the kill below. A handle can
            // tell that its tween is gone, which a bare reference cannot.
            TweenHandle h(t);
            if (oneFrame) {
                engine.tick(c.at);
            } else {
                run(c.at, 0.125);
            }
            EXPECT_NEAR(v, c.value, 1e-4f);
            EXPECT_EQ(completes, c.complete ? 1 : 0);
            // Unfinished tweens would otherwise go on writing to variables that end with this
            // round.
            h.kill();
        }
    }
}

TEST_F(PropertyTweenTest, ZeroLengthTweensLandAtOnceAndEndlessOnesNeverHang) {
    float v = 0;
    int completes = 0;
    tweens.fromTo<float>(0, 4, 0.0, [&](float x) { v = x; }).onComplete([&] { ++completes; });
    engine.tick(0.01);
    EXPECT_FLOAT_EQ(v, 4.0f);
    EXPECT_EQ(completes, 1);

    int writes = 0;
    tweens.fromTo<float>(0, 1, 0.0, [&](float) { ++writes; }).setLoops(-1);
    engine.tick(0.01);
    engine.tick(0.01);
    EXPECT_EQ(writes, 2) << "an endless zero-length tween plays one loop per frame";

    // Tiny loops forever and a huge frame: the frame must still end, promptly.
    float w = -1;
    Tween& tiny =
        tweens.fromTo<float>(0, 1, 1e-3, [&](float x) { w = x; }).setLoops(-1, LoopType::Yoyo);
    const auto began = std::chrono::steady_clock::now();
    // Ten million seconds of 1 ms loops make about ten thousand million loops in a single frame.
    // Going through them one at a time would break the two-second limit below, and their number
    // does not fit in 32 bits.
    engine.tick(1e7);
    EXPECT_GE(w, 0.0f);
    EXPECT_LE(w, 1.0f);
    EXPECT_GT(tiny.completedLoops(), 4'000'000'000) << "more loops than an int holds";
    tiny.complete();
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2));
    EXPECT_TRUE(tiny.isComplete());
    // The end reached depends on whether the current loop runs out or back, so either is accepted.
    EXPECT_TRUE(w == 0.0f || w == 1.0f);
}

TEST_F(PropertyTweenTest, AxisTweensOnOneObjectLeaveTheOtherAxisAlone) {
    SceneObject& o = object();
    o.setLocalPosition({0, 0, 7});
    // Both tweens write to the same position in the same frames, so each must leave the other
    // components as it finds them; writing back a whole stored vector would undo the other's work
    // or lose the 7.
    tween::moveXTo(o, 100, 1.0).setEase(Ease::Linear);
    tween::moveYTo(o, -50, 0.5).setEase(Ease::Linear);
    engine.tick(0.5);
    EXPECT_EQ(o.localPosition(), Vec3(50, -50, 7));
    engine.tick(0.5);
    EXPECT_EQ(o.localPosition(), Vec3(100, -50, 7));
}

TEST_F(PropertyTweenTest, WorldMovesLandOnTheWorldPointUnderAMovedScaledParent) {
    SceneObject& parent = object("parent");
    parent.setLocalPosition({100, 0, 0});
    parent.setLocalScale({2, 2, 1});
    SceneObject& child = *parent.createChild("child");
    // The parent stands at x = 100 with scale 2, so world x = 300 is local (300 - 100) / 2 = 100.
    // Only x is checked, because the parent's own move shifts the child's world y.
    tween::moveWorldTo(child, {300, 40, 0}, 1.0);
    tween::moveWorldYTo(parent, 500, 1.0);
    run(1.0);
    EXPECT_FLOAT_EQ(parent.worldPosition().y, 500.0f);
    EXPECT_FLOAT_EQ(parent.worldPosition().x, 100.0f);
    // The child's tween ran first in the frame, so the parent moved it afterwards.
    EXPECT_FLOAT_EQ(child.localPosition().x, 100.0f);
    tween::moveWorldXTo(child, 0, 0.5);
    // The delay makes this move start where the x tween ends, so the two follow each other within
    // the one second run below.
    tween::moveWorldTo(child, {0, 0, 0}, 0.5).setDelay(0.5);
    run(1.0);
    EXPECT_EQ(child.worldPosition(), Vec3(0, 0, 0));
}

TEST_F(PropertyTweenTest, ScalesUniformlyOrPerAxis) {
    SceneObject& o = object();
    tween::scaleTo(o, 0.2f, 1.0).setEase(Ease::Linear);
    engine.tick(0.5);
    // From the initial scale of 1 to 0.2, half the time gives 0.6.
    EXPECT_NEAR(o.localScale().x, 0.6f, 1e-6f);
    engine.tick(0.5);
    EXPECT_EQ(o.localScale(), Vec3(0.2f, 0.2f, 0.2f));
    tween::scaleTo(o, Vec3{1, 0.7f, 1}, 0.25);
    run(0.25);
    EXPECT_EQ(o.localScale(), Vec3(1, 0.7f, 1));
}

TEST_F(PropertyTweenTest, GameTimeTweensFollowTheTimeScaleRealTimeOnesDoNot) {
    float game = 0;
    float real = 0;
    tweens.fromTo<float>(0, 1, 1.0, [&](float x) { game = x; }).setEase(Ease::Linear);
    tweens.fromTo<float>(0, 1, 1.0, [&](float x) { real = x; })
        .setEase(Ease::Linear)
        .setUpdate(true);
    // At half speed a tick of 0.5 s is 0.25 s of game time but a full 0.5 s for the tween set to
    // real time. At scale 0 only the real-time one moves on, to 0.75.
    engine.setTimeScale(0.5f);
    engine.tick(0.5);
    EXPECT_FLOAT_EQ(game, 0.25f);
    EXPECT_FLOAT_EQ(real, 0.5f);
    engine.setTimeScale(0.0f);
    engine.tick(0.25);
    EXPECT_FLOAT_EQ(game, 0.25f) << "paused game time holds game tweens";
    EXPECT_FLOAT_EQ(real, 0.75f);
}

TEST_F(PropertyTweenTest, UpdatesEveryFrameThenCompletes) {
    int updates = 0;
    tweens.fromTo<float>(0, 1, 0.5, [](float) {})
        .onUpdate([&] {
            ++updates;
            events.push_back("update");
        })
        .onComplete(note("complete"));
    run(1.0, 0.125);
    // 0.5 s in frames of 0.125 s makes four updates. The other four frames of the run add none, so
    // the list holds four updates and one completion.
    EXPECT_EQ(updates, 4);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events.back(), "complete");
    EXPECT_EQ(events[3], "update") << "the last update comes before the completion";
}

TEST_F(PropertyTweenTest, PauseHoldsTheClock) {
    float v = 0;
    TweenHandle h = tweens.fromTo<float>(0, 1, 1.0, [&](float x) { v = x; }).setEase(Ease::Linear);
    engine.tick(0.25);
    h.get()->pause();
    // Five seconds would finish the tween many times over. After play it goes on from 0.25, so
    // another 0.5 s brings it to 0.75.
    run(5.0);
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_FALSE(h.isPlaying());
    h.get()->play();
    engine.tick(0.5);
    EXPECT_FLOAT_EQ(v, 0.75f);
}

TEST_F(PropertyTweenTest, CompleteJumpsToTheEndAndEndlessTweensFinishTheirLoop) {
    float v = 0;
    int completes = 0;
    Tween& t =
        tweens.fromTo<float>(0, 10, 1.0, [&](float x) { v = x; }).setDelay(3).onComplete([&] {
            ++completes;
        });
    // Called before any tick and within the 3 s delay: completing skips what is left of the delay
    // and writes the end value at once.
    t.complete();
    EXPECT_FLOAT_EQ(v, 10.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.isActive());

    Tween& endless = tweens.fromTo<float>(0, 10, 1.0, [&](float x) { v = x; })
                         .setEase(Ease::Linear)
                         .setLoops(-1, LoopType::Yoyo)
                         .onComplete([&] { ++completes; });
    // Half a second into the second, returning loop, the value is halfway back at 5.
    engine.tick(1.5);
    EXPECT_FLOAT_EQ(v, 5.0f);
    // Killing with true completes first, so the callback runs and the shared count rises from 1 to
    // 2.
    endless.kill(true);
    EXPECT_FLOAT_EQ(v, 0.0f) << "ends where its current (return) loop ends";
    EXPECT_EQ(completes, 2);
}

TEST_F(PropertyTweenTest, CallbacksMayKillCompleteOrRestartTheirOwnTween) {
    // Killed from its own update: no completion, no more writes.
    int writes = 0;
    int completes = 0;
    Tween* self = nullptr;
    // The callback uses this pointer, which is set only when the whole chain has returned. That
    // works because updates run in a tick, not during creation.
    self = &tweens.fromTo<float>(0, 1, 1.0, [&](float) { ++writes; })
                .onUpdate([&] { self->kill(); })
                .onComplete([&] { ++completes; });
    run(1.0);
    // The update callback comes after the frame's write, so one write has happened before the kill
    // takes hold.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(completes, 0);

    // Completed by id from its own update: lands on the end once.
    float v = 0;
    // The completion is asked for in the middle of the tween's own frame. When that frame goes on,
    // it must not complete the tween a second time.
    tweens.fromTo<float>(0, 1, 1.0, [&](float x) { v = x; })
        .setId("bar")
        .onUpdate([&] { tweens.completeById("bar"); })
        .onComplete([&] { ++completes; });
    engine.tick(0.1);
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tweens.isTweening("bar"));

    // Restarted from its own completion: plays a second time, then is dropped.
    int plays = 0;
    Tween* again = nullptr;
    again = &tweens.fromTo<float>(0, 1, 0.5, [](float) {}).onComplete([&] {
        // Restarts only after the first play; the two plays of 0.5 s fit well within the 2 s run.
        if (++plays == 1) again->restart();
    });
    run(2.0);
    EXPECT_EQ(plays, 2);
    EXPECT_EQ(tweens.activeCount(), 0u);

    // Completed from outside while it restarts itself on every completion: must not spin.
    int loopsByHand = 0;
    Tween* forever = nullptr;
    forever = &tweens.fromTo<float>(0, 1, 0.5, [](float) {}).onComplete([&] {
        ++loopsByHand;
        forever->restart();
    });
    // Completing runs the callback once and does not chase the restart made inside it, so the
    // tween is left active at the start of another play.
    forever->complete();
    EXPECT_EQ(loopsByHand, 1);
    EXPECT_TRUE(forever->isActive());
}

TEST_F(PropertyTweenTest, AKeptTweenRestartsFromItsFirstStartValue) {
    SceneObject& o = object();
    o.setLocalPosition({5, 0, 0});
    TweenHandle h = tween::moveXTo(o, 10, 1.0).setRelative().setAutoKill(false);
    run(1.0);
    EXPECT_FLOAT_EQ(o.localPosition().x, 15.0f);
    ASSERT_TRUE(h);
    EXPECT_TRUE(h.get()->isComplete());
    run(1.0);
    ASSERT_TRUE(h) << "kept after completing";
    h.get()->restart();
    // The restart goes back to the remembered 5 and ends at 5 + 10 = 15. Reading the start anew
    // from the object would end at 25.
    engine.tick(1.0);
    EXPECT_FLOAT_EQ(o.localPosition().x, 15.0f) << "from 5 again, not 15";
}

TEST_F(PropertyTweenTest, BadTimesAndLateSettingsAreRefused) {
    float v = 0;
    // A negative duration and a NaN delay both become 0, so this tween lands on its end in the
    // first tick, as the last check confirms.
    Tween& t = tweens.fromTo<float>(0, 1, -2.0, [&](float x) { v = x; })
                   .setDelay(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(t.duration(), 0.0);
    EXPECT_EQ(t.delay(), 0.0);

    PropertyTween& late = tweens.fromTo<float>(0, 1, 1.0, [](float) {}).setEase(Ease::Linear);
    engine.tick(0.5);
    // The tick before has started this tween, so these settings are ignored without an error and
    // the calls can still be chained.
    late.setDelay(4).setLoops(3).setRelative();
    EXPECT_EQ(late.delay(), 0.0);
    EXPECT_EQ(late.loops(), 1);
    EXPECT_FALSE(late.isRelative());
    EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST_F(PropertyTweenTest, TweensStartedInsideATweenCallbackWaitForTheNextFrame) {
    float v = 0;
    tweens.fromTo<float>(0, 1, 0.25, [](float) {}).onComplete([&] {
        tweens.fromTo<float>(0, 1, 1.0, [&](float x) { v = x; }).setEase(Ease::Linear);
    });
    // The first tween ends halfway through this tick, but the 0.25 s left over is not handed to
    // the new one. It begins with the next tick and stands at 0.5 after it.
    engine.tick(0.5);
    EXPECT_EQ(v, 0.0f);
    engine.tick(0.5);
    EXPECT_FLOAT_EQ(v, 0.5f);
}

}  // namespace
}  // namespace engine
