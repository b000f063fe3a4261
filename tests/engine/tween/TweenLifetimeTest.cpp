/*
 * Checks every way these tests end a tween early: by id, by target, through a handle, by
 * destroying what it is bound to, and by tearing down the engine. The usual pattern is to start a
 * tween that writes to a local or a component, end it, then run well past its duration to show
 * that nothing more is written or called. Counters and captured locals outlive the frames that use
 * them, since the callbacks hold references.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "TweenFixture.hpp"
#include "engine/tween/TweenHandle.hpp"

namespace engine {
namespace {

using TweenLifetimeTest = TweenFixture;

// Holds a value that tweens write through a raw pointer, as game components do.
class Gauge final : public Component {
  public:
    float value = 0;
    // Counts writes of an unchanged value too, which a check of the value alone would miss.
    int writes = 0;
    void set(float v) {
        value = v;
        ++writes;
    }
};

TEST_F(TweenLifetimeTest, KillByIdStopsThoseTweensOnlyAndMayCompleteThem) {
    float a = 0, b = 0, c = 0;
    int completes = 0;
    tweens.fromTo<float>(0, 1, 1.0, [&](float x) { a = x; }).setId("MapMoving");
    tweens.fromTo<float>(0, 1, 1.0, [&](float x) { b = x; }).setId("MapMoving").onComplete([&] {
        ++completes;
    });
    tweens.fromTo<float>(0, 1, 1.0, [&](float x) { c = x; }).setId("Other");
    engine.tick(0.25);
    EXPECT_TRUE(tweens.isTweening("MapMoving"));
    EXPECT_FALSE(tweens.isTweening("Nothing"));

    EXPECT_EQ(tweens.killById("MapMoving"), 2);
    EXPECT_FALSE(tweens.isTweening("MapMoving"));
    // The value is compared exactly, since a stopped tween must not write even once more. The run
    // is long enough for the third tween, which has another id, to reach its end.
    const float frozen = a;
    run(1.0);
    EXPECT_EQ(a, frozen);
    EXPECT_EQ(completes, 0) << "killing is not completing";
    EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_EQ(tweens.killById("MapMoving"), 0);

    tweens.fromTo<float>(0, 1, 1.0, [&](float x) { b = x; }).setId("MapMoving").onComplete([&] {
        ++completes;
    });
    // With the second argument true the tween jumps to its end value and runs its completion
    // callback, here before any frame has passed.
    EXPECT_EQ(tween::killById("MapMoving", true), 1);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenLifetimeTest, KillTargetStopsEverythingMovingTheObjectAndNothingElse) {
    SceneObject& creature = object("creature");
    SceneObject& other = object("other");
    tween::moveXTo(creature, 100, 1.0);
    tween::scaleTo(creature, 2.0f, 1.0);
    // At 0.25 this sequence is still in its pause, yet it counts as moving the creature because of
    // the step to come. It is killed as one item, so move, scale and sequence make 3.
    tween::sequence().appendInterval(0.5).append(tween::moveYTo(creature, 100, 1.0));
    tween::moveXTo(other, 100, 1.0).setEase(Ease::Linear);
    engine.tick(0.25);
    EXPECT_TRUE(tweens.isTweening(creature));
    EXPECT_EQ(tween::killTarget(creature), 3);
    EXPECT_FALSE(tweens.isTweening(creature));
    const Vec3 at = creature.localPosition();
    run(2.0);
    EXPECT_EQ(creature.localPosition(), at);
    EXPECT_FLOAT_EQ(other.localPosition().x, 100.0f);
}

TEST_F(TweenLifetimeTest, ATweenWhoseTargetIsDestroyedNeverWritesAgainNorCompletes) {
    SceneObject& o = object();
    Gauge* g = o.addComponent<Gauge>();
    int completes = 0;
    int updates = 0;
    // The last argument names the gauge as the target; the lambda's raw pointer alone would tell
    // the tween nothing about its lifetime.
    TweenHandle h = tween::floatTo(
                        0, 1, 1.0, [g](float v) { g->set(v); }, g)
                        .onUpdate([&] { ++updates; })
                        .onComplete([&] { ++completes; });
    engine.tick(0.25);
    ASSERT_EQ(g->writes, 1);
    o.destroy();  // carried out at the end of the next frame; the gauge is freed then
    engine.tick(0.25);
    run(2.0);  // address sanitizer reports any write into the freed gauge
    // One update came before destroy() and one in the frame that carried it out, as the object
    // lives until that frame ends.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(h);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenLifetimeTest, ASequenceDiesWhenAnyOfItsTargetsIsDestroyed) {
    SceneObject& skin = object("skin");
    SceneObject& label = object("label");
    bool effecting = true;
    // The skin is destroyed during the first step, and the label's move would start only at 0.5.
    // The label survives, but its y staying 0 shows that the whole sequence went, not just the
    // step whose target was lost.
    tween::sequence()
        .append(tween::scaleTo(skin, 0.8f, 0.5))
        .append(tween::moveYTo(label, 50, 0.5))
        .appendCallback([&] { effecting = false; })
        .onComplete(note("done"));
    engine.tick(0.25);
    skin.destroy();
    run(2.0);
    EXPECT_TRUE(effecting) << "no step runs after a target went";
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(label.localPosition().y, 0.0f);
}

TEST_F(TweenLifetimeTest, BindToTiesATweenToTheObjectItsCallbacksUse) {
    SceneObject& holder = object("holder");
    Gauge* g = holder.addComponent<Gauge>();
    float v = 0;
    // The setter touches only a local, so without bindTo nothing would link this tween to the
    // gauge, and the completion callback would use a freed pointer.
    tweens.fromTo<float>(0, 1, 1.0, [&](float x) { v = x; }).bindTo(*g).onComplete([g] {
        g->set(99);
    });
    engine.tick(0.5);
    g->destroy();
    run(2.0);
    EXPECT_LT(v, 1.0f);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenLifetimeTest, HandlesReadNoneOnceTheTweenEndedAndAreSafeToUse) {
    // A handle that never held a tween accepts every call and does nothing.
    TweenHandle empty;
    EXPECT_FALSE(empty);
    empty.kill(true);
    empty.complete();

    SceneObject& o = object();
    TweenHandle walk = tween::moveXTo(o, 100, 0.5);
    TweenHandle copy = walk;
    EXPECT_TRUE(walk.isPlaying());
    EXPECT_TRUE(walk == copy);
    run(1.0);
    // The finished tween empties both copies without either being told, and later calls on them do
    // not disturb the final position.
    EXPECT_FALSE(walk);
    EXPECT_FALSE(copy.isPlaying());
    walk.kill();
    walk.complete();
    EXPECT_FLOAT_EQ(o.localPosition().x, 100.0f);

    walk = tween::moveXTo(o, 0, 0.5);
    // No frame has passed since the start, so the object must stay at 100.
    walk.killAndReset();
    EXPECT_FALSE(walk);
    run(1.0);
    EXPECT_FLOAT_EQ(o.localPosition().x, 100.0f);
}

TEST_F(TweenLifetimeTest, TearingDownTheEngineRunsNoTweenCallback) {
    // Declared outside the inner scope so that it is still alive while the local engine is
    // destroyed. No frame runs there, so any count could come only from the teardown.
    int calls = 0;
    {
        Engine local;
        SceneObject& o = *local.activeScene().createObject("o");
        tween::moveXTo(o, 100, 1.0).onComplete([&] { ++calls; }).onUpdate([&] { ++calls; });
        tween::floatTo(0, 1, 1.0, [&](float) { ++calls; }).onComplete([&] { ++calls; });
        EXPECT_EQ(&tween::manager(), &TweenManager::of(local)) << "the newest engine is current";
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(&tween::manager(), &tweens);
}

// Uses plain TEST because the fixture would create an engine, and this case needs none to exist.
TEST(TweenShortcuts, RefuseToGuessAnEngineWhenThereIsNone) {
    ASSERT_EQ(Engine::current(), nullptr);
    EXPECT_THROW(tween::manager(), std::logic_error);
}

}  // namespace
}  // namespace engine
