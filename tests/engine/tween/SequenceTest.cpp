/*
 * Drives sequences by hand through a live engine and checks where steps land in time, in what
 * order callbacks fire, and which changes are refused. Each test chains steps onto a sequence,
 * advances time with engine.tick or run, then reads the object's transform and the events list
 * that note callbacks fill. Building a sequence moves nothing; the effects appear as frames pass
 * or when a kill asks for completion. The expected values follow from the start times that append,
 * join and insert assign.
 */
#include <gtest/gtest.h>

#include "TweenFixture.hpp"
#include "engine/tween/TweenHandle.hpp"

namespace engine {
namespace {

using SequenceTest = TweenFixture;

TEST_F(SequenceTest, JoinIntervalAndCallbackSteppedByHand) {
    SceneObject& o = object();
    Sequence& s = tween::sequence();
    // The move fills 0 to 1, the joined scale 0 to 0.5, the pause 1 to 1.5. The callback sits at
    // 1.5 and the relative move runs from there to 2.5, which is the whole duration.
    s.append(tween::moveXTo(o, 100, 1.0).setEase(Ease::Linear))
        .join(tween::scaleTo(o, 2.0f, 0.5).setEase(Ease::Linear))
        .appendInterval(0.5)
        .appendCallback(note("callback"))
        .append(tween::moveYTo(o, 50, 1.0).setRelative().setEase(Ease::Linear))
        .onComplete(note("done"));
    EXPECT_DOUBLE_EQ(s.duration(), 2.5);

    // A quarter second is a quarter of the move but half of the joined scale, so x is 25 and the
    // scale is 1 + 0.5 * (2 - 1) = 1.5.
    engine.tick(0.25);
    EXPECT_FLOAT_EQ(o.localPosition().x, 25.0f);
    EXPECT_FLOAT_EQ(o.localScale().x, 1.5f) << "the joined step runs alongside";
    engine.tick(0.25);
    EXPECT_FLOAT_EQ(o.localScale().x, 2.0f);
    engine.tick(0.5);
    EXPECT_FLOAT_EQ(o.localPosition().x, 100.0f);
    engine.tick(0.25);
    EXPECT_TRUE(events.empty()) << "still in the pause";
    EXPECT_FLOAT_EQ(o.localPosition().y, 0.0f);
    engine.tick(0.25);
    EXPECT_EQ(events, std::vector<std::string>{"callback"});
    engine.tick(0.5);
    EXPECT_FLOAT_EQ(o.localPosition().y, 25.0f);
    engine.tick(0.5);
    EXPECT_FLOAT_EQ(o.localPosition().y, 50.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"callback", "done"}));
    // Time past the end must fire neither callback a second time.
    run(1.0);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(SequenceTest, OneLongFrameRunsEveryStepInTimeOrder) {
    SceneObject& o = object();
    // A value the move cannot produce, so a callback that never ran would fail the check.
    float seenByCallback = -1;
    tween::sequence()
        .append(tween::moveXTo(o, 100, 1.0).setRelative().onComplete(note("first")))
        .join(tween::floatTo(0, 1, 1.5, [](float) {}).onComplete(note("joined")))
        .insertCallback(1.0,
                        [&] {
                            seenByCallback = o.localPosition().x;
                            events.push_back("callback");
                        })
        .append(tween::moveXTo(o, 100, 1.0).setRelative().onComplete(note("second")))
        .onComplete(note("sequence"));
    // One frame covers the whole 2.5 second timeline. The callback at 1.0 must see the first move
    // finished (x = 100) but not the second one, which starts at 1.5 when the joined step ends. At
    // 1.0 the ending move reports before the inserted callback.
    engine.tick(10.0);
    EXPECT_FLOAT_EQ(seenByCallback, 100.0f);
    EXPECT_FLOAT_EQ(o.localPosition().x, 200.0f) << "the second move starts where the first ended";
    EXPECT_EQ(events,
              (std::vector<std::string>{"first", "callback", "joined", "second", "sequence"}))
        << "the second move is appended after the longer joined step";
}

TEST_F(SequenceTest, InsertedStepsRunByTimeAndJoinFollowsTheLastAdded) {
    SceneObject& o = object();
    // The join takes the start of the step added just before it, here 1.0, so y ends at 1.25. The
    // steps are added out of time order on purpose: the events must come back sorted by time, not
    // by insertion.
    tween::sequence()
        .insert(1.0, tween::moveXTo(o, 10, 0.5).onComplete(note("x at 1.5")))
        .join(tween::moveYTo(o, 10, 0.25).onComplete(note("y at 1.25")))
        .insert(0.0, tween::scaleTo(o, 3.0f, 0.5).onComplete(note("scale at 0.5")))
        .insertCallback(0.75, note("callback at 0.75"))
        .onComplete(note("done at 1.5"));
    run(2.0, 0.125);
    EXPECT_EQ(events, (std::vector<std::string>{"scale at 0.5", "callback at 0.75", "y at 1.25",
                                                "x at 1.5", "done at 1.5"}));
}

TEST_F(SequenceTest, RestartLoopsReplayStepsWithoutDrifting) {
    SceneObject& o = object();
    int completes = 0;
    tween::sequence()
        .append(tween::moveXTo(o, 100, 1.0).setRelative().setEase(Ease::Linear))
        .appendCallback(note("tick"))
        .setLoops(3)
        .onComplete([&] { ++completes; });
    // One full loop and half of the second give x = 50. If the relative move took a new start on
    // each loop, it would be at 150 by now.
    engine.tick(1.5);
    EXPECT_FLOAT_EQ(o.localPosition().x, 50.0f) << "each loop replays the same move";
    // This brings the total to 3.0, the end of the third loop: one "tick" for each loop, but a
    // single completion for the whole sequence.
    run(1.5);
    EXPECT_FLOAT_EQ(o.localPosition().x, 100.0f);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(completes, 1);
}

TEST_F(SequenceTest, YoyoLoopsRunBackOverTheStepsWithoutCallbacks) {
    SceneObject& o = object();
    tween::sequence()
        .append(tween::moveXTo(o, 100, 1.0).setEase(Ease::Linear))
        .appendCallback(note("middle"))
        .append(tween::moveXTo(o, 200, 1.0).setEase(Ease::Linear))
        .setLoops(3, LoopType::Yoyo)
        .onComplete(note("done"));
    // A pass lasts 2 seconds. At 2.5 the second pass has run back for half a second, from 200 to
    // 150; at 3.5 it is down to 50; at 4.5 the third pass is half a second in, at 50 again.
    engine.tick(2.5);
    EXPECT_FLOAT_EQ(o.localPosition().x, 150.0f);
    engine.tick(1.0);
    EXPECT_FLOAT_EQ(o.localPosition().x, 50.0f);
    engine.tick(1.0);
    EXPECT_FLOAT_EQ(o.localPosition().x, 50.0f) << "third loop forward again";
    engine.tick(1.5);
    EXPECT_FLOAT_EQ(o.localPosition().x, 200.0f);
    // The middle callback is crossed going forward at 1.0 and 5.0 and stays silent when crossed
    // backward at 3.0, hence two entries instead of three.
    EXPECT_EQ(events, (std::vector<std::string>{"middle", "middle", "done"}));
}

TEST_F(SequenceTest, RefusesStepsThatWouldBreakItsTimeline) {
    SceneObject& o = object();
    PropertyTween& started = tween::moveXTo(o, 10, 1.0).setEase(Ease::Linear);
    // This frame sets the first tween playing on its own, which is what makes the sequence refuse
    // it later.
    engine.tick(0.5);

    Sequence& other = tween::sequence();
    PropertyTween& taken = tween::moveYTo(o, 10, 1.0);
    other.append(taken);

    Sequence& s = tween::sequence();
    PropertyTween& endless = tween::scaleTo(o, 2.0f, 1.0).setLoops(-1);
    PropertyTween& killed = tween::scaleTo(o, 3.0f, 1.0);
    killed.kill();
    // Refused in turn: a tween already under way, one owned by another sequence, the sequence
    // itself, an endless loop and a killed tween. A refused append leaves the steps and the
    // duration alone and still returns the sequence, so the chain goes on.
    s.append(started).append(taken).append(s).append(endless).append(killed);
    EXPECT_EQ(s.stepCount(), 0u);
    EXPECT_DOUBLE_EQ(s.duration(), 0.0);
    s.append(other);                          // a sequence can hold a sequence...
    other.append(tween::moveYTo(o, 0, 1.0));  // ...which then cannot change
    EXPECT_EQ(s.stepCount(), 1u);
    EXPECT_EQ(other.stepCount(), 1u);
    Sequence& outer = tween::sequence();
    outer.append(s);
    s.append(outer);  // no cycles
    EXPECT_EQ(s.stepCount(), 1u);

    Sequence& playing = tween::sequence();
    playing.appendInterval(1.0);
    // The tween refused above gets its second half second here and reaches 10. The same frame
    // starts the new sequence, which closes it to changes; its step count is 0 because an interval
    // adds time without adding a step.
    engine.tick(0.5);
    EXPECT_FLOAT_EQ(o.localPosition().x, 10.0f) << "a refused tween still plays on its own";
    playing.appendCallback(note("late"));
    EXPECT_EQ(playing.stepCount(), 0u) << "no changes once playing";
}

TEST_F(SequenceTest, CallbackOnlySequenceRunsAtTheFirstStepAndNestedSequencesKeepTime) {
    // Both callbacks sit at time zero, so they wait for the first frame and then run in the order
    // they were added.
    tween::sequence().appendCallback(note("a")).appendCallback(note("b"));
    engine.tick(0.01);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b"}));

    events.clear();
    Sequence& inner = tween::sequence();
    inner.appendInterval(0.5).appendCallback(note("inner")).setLoops(2);
    // The inner sequence lasts 0.5 and loops twice. With the delay of 0.25 its callback fires at
    // 0.75 and 1.25, and the outer callback follows it at 1.25. The first run stops at 1.0,
    // between the two.
    tween::sequence().append(inner).appendCallback(note("outer")).setDelay(0.25);
    run(1.0, 0.125);
    EXPECT_EQ(events, (std::vector<std::string>{"inner"}));
    run(0.25, 0.125);
    EXPECT_EQ(events, (std::vector<std::string>{"inner", "inner", "outer"}));
}

TEST_F(SequenceTest, KillByIdReachesTheSequenceNotItsSteps) {
    SceneObject& o = object();
    tween::sequence()
        .append(tween::moveXTo(o, 100, 1.0).setId("step").setEase(Ease::Linear))
        .appendCallback(note("end"))
        .setId("MapMoving");
    engine.tick(0.5);
    // Once inside a sequence, a step can no longer be found by its own id; only the id of the
    // sequence counts.
    EXPECT_FALSE(tweens.isTweening("step"));
    EXPECT_EQ(tweens.killById("step"), 0);
    EXPECT_TRUE(tweens.isTweening("MapMoving"));
    EXPECT_EQ(tweens.killById("MapMoving", true), 1);
    EXPECT_FLOAT_EQ(o.localPosition().x, 100.0f) << "completing runs the rest at once";
    EXPECT_EQ(events, std::vector<std::string>{"end"});
    EXPECT_FALSE(tweens.isTweening("MapMoving"));
}

TEST_F(SequenceTest, KillingASequenceFromInsideStopsItsNestedStepsAtOnce) {
    SceneObject& o = object();
    Sequence& inner = tween::sequence();
    PropertyTween& move = tween::moveXTo(o, 100, 1.0);
    // The handle is taken before the tween is nested and must keep following it afterwards.
    TweenHandle nested = move;
    // The kill comes from a callback while the sequence is being stepped. The next callback is due
    // at the same moment and the move right after it, and the 5 second frame would cover both, so
    // only an immediate stop leaves events empty and x at 0.
    inner.appendCallback([&] { tweens.killById("outer"); }).appendCallback(note("after kill"));
    tween::sequence().append(inner).append(move).setId("outer").onComplete(note("done"));
    EXPECT_TRUE(nested) << "a nested tween is active while its sequence is";
    engine.tick(5.0);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(nested);
    EXPECT_FLOAT_EQ(o.localPosition().x, 0.0f);
}

}  // namespace
}  // namespace engine
