/*
 * Checks the order in which component hooks fire as objects are activated, ticked and destroyed.
 * The tests build objects in an engine's scenes, attach Recorders that append "tag.hook" lines to
 * a Journal, and compare what take() returns after a step. Since take() also empties the journal,
 * an expectation covers only the hooks since the previous take, so steps and takes cannot be
 * reordered freely. Actions stored in Recorder::on let a test change the scene from inside a hook.
 * Activation and enabling act within the call itself, while a destroy is carried out at the end of
 * a tick.
 */
#include <gtest/gtest.h>

#include "Recorder.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"

using engine::Engine;
using engine::SceneObject;
using mubtest::Journal;
using mubtest::Lines;
using mubtest::Recorder;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override { engine::setLogLevel(spdlog::level::off); }
    Journal j;  // outlives the engine: its teardown still writes here
    // Members are destroyed in reverse order of declaration, so this has to stay below j.
    Engine engine;
};

TEST_F(Lifecycle, AddedToActiveObjectRunsTheFullOrderAcrossFrames) {
    SceneObject* o = engine.activeScene().createObject("o");
    o->addComponent<Recorder>(j, "a");
    // The object is already active, so awake and onEnable run inside addComponent; start waits for
    // the first tick.
    EXPECT_EQ(j.take(), (Lines{"a.awake", "a.onEnable"}));
    engine.tick(kFrame);
    EXPECT_EQ(j.take(), (Lines{"a.start", "a.update", "a.lateUpdate"}));
    engine.tick(kFrame);
    EXPECT_EQ(j.take(), (Lines{"a.update", "a.lateUpdate"}));
    // Only requests the destroy: nothing is written until the next tick, and that tick still
    // delivers update and lateUpdate before the closing pair.
    o->destroy();
    EXPECT_TRUE(j.take().empty());
    engine.tick(kFrame);
    EXPECT_EQ(j.take(), (Lines{"a.update", "a.lateUpdate", "a.onDisable", "a.onDestroy"}));
}

TEST_F(Lifecycle, InactiveObjectDefersAwakeToItsFirstActivation) {
    SceneObject* o = engine.activeScene().createObject("o");
    o->setActive(false);
    auto* a = o->addComponent<Recorder>(j, "a");
    // Drops only update and lateUpdate from the journal, so the lists below show just the one-off
    // hooks.
    a->quiet = true;
    engine.tick(kFrame);
    EXPECT_TRUE(j.take().empty());
    o->setActive(true);
    EXPECT_EQ(j.take(), (Lines{"a.awake", "a.onEnable"}));
    engine.tick(kFrame);
    EXPECT_EQ(j.take(), (Lines{"a.start"}));
    o->setActive(false);
    o->setActive(true);
    // Switching off and on between ticks repeats the enable pair but not awake, which a component
    // gets once.
    EXPECT_EQ(j.take(), (Lines{"a.onDisable", "a.onEnable"}));
    engine.tick(kFrame);
    EXPECT_TRUE(j.take().empty()) << "start runs once only";
}

TEST_F(Lifecycle, ActivatingAParentWakesChildrenParentFirst) {
    SceneObject* root = engine.activeScene().createObject("root");
    // Switched off before any component is added, so no awake can run until the whole tree is
    // built.
    root->setActive(false);
    SceneObject* child = root->createChild("child");
    SceneObject* off = root->createChild("off");
    off->setActive(false);
    root->addComponent<Recorder>(j, "root");
    child->addComponent<Recorder>(j, "child");
    off->addComponent<Recorder>(j, "off");
    // child's own flag is still true; only the inactive root above it makes it inactive in the
    // hierarchy.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_TRUE(j.take().empty());

    root->setActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_FALSE(off->activeInHierarchy());
    // root gets both of its hooks before child gets its first. The object "off" keeps its own flag
    // at false, so activating root does not reach it.
    EXPECT_EQ(j.take(), (Lines{"root.awake", "root.onEnable", "child.awake", "child.onEnable"}));
    root->setActive(false);
    EXPECT_EQ(j.take(), (Lines{"root.onDisable", "child.onDisable"}));
}

TEST_F(Lifecycle, DisabledComponentAwakesButIsNotEnabledOrStarted) {
    SceneObject* o = engine.activeScene().createObject("o");
    o->setActive(false);
    auto* a = o->addComponent<Recorder>(j, "a");
    a->quiet = true;
    a->setEnabled(false);
    o->setActive(true);
    // awake needs only an active object, while onEnable needs an enabled component as well.
    EXPECT_EQ(j.take(), (Lines{"a.awake"}));
    EXPECT_FALSE(a->isLive());
    engine.tick(kFrame);
    EXPECT_TRUE(j.take().empty());
    a->setEnabled(true);
    EXPECT_TRUE(a->isLive());
    EXPECT_EQ(j.take(), (Lines{"a.onEnable"}));
    engine.tick(kFrame);
    EXPECT_EQ(j.take(), (Lines{"a.start"}));
}

TEST_F(Lifecycle, DisabledBeforeItsFirstFrameStartsOnlyOnceEnabledAgain) {
    SceneObject* o = engine.activeScene().createObject("o");
    auto* a = o->addComponent<Recorder>(j, "a");
    a->quiet = true;
    // onEnable already ran in addComponent, so this writes onDisable and leaves start pending. The
    // tick passes over the disabled component, and start comes in the first tick after it is
    // enabled again.
    a->setEnabled(false);
    engine.tick(kFrame);
    EXPECT_EQ(j.take(), (Lines{"a.awake", "a.onEnable", "a.onDisable"}));
    a->setEnabled(true);
    engine.tick(kFrame);
    EXPECT_EQ(j.take(), (Lines{"a.onEnable", "a.start"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    SceneObject* o = engine.activeScene().createObject("o");
    auto* a = o->addComponent<Recorder>(j, "a");
    engine.tick(kFrame);
    j.take();
    a->on["update"] = [&] {
        // Without the erase, a further "b" would be added in each update. Removing the running
        // entry works because Recorder::hit calls a local copy of the action.
        a->on.erase("update");
        o->addComponent<Recorder>(j, "b");
    };
    engine.tick(kFrame);
    // b wakes in the middle of the update pass, yet gets neither update nor lateUpdate in this
    // frame. In the next one its start precedes even a.update.
    EXPECT_EQ(j.take(), (Lines{"a.update", "b.awake", "b.onEnable", "a.lateUpdate"}));
    engine.tick(kFrame);
    EXPECT_EQ(j.take(), (Lines{"b.start", "a.update", "b.update", "a.lateUpdate", "b.lateUpdate"}));
}

TEST_F(Lifecycle, DestroyDuringUpdateWaitsForTheEndOfTheFrame) {
    SceneObject* o = engine.activeScene().createObject("o");
    SceneObject* other = engine.activeScene().createObject("other");
    auto* a = o->addComponent<Recorder>(j, "a");
    other->addComponent<Recorder>(j, "b");
    engine.tick(kFrame);
    j.take();
    // The request comes before b has had its update, but b still completes the frame.
    a->on["update"] = [&] { other->destroy(); };
    engine.tick(kFrame);
    EXPECT_EQ(j.take(), (Lines{"a.update", "b.update", "a.lateUpdate", "b.lateUpdate",
                               "b.onDisable", "b.onDestroy"}));
    EXPECT_EQ(engine.activeScene().rootCount(), 1u);
}

TEST_F(Lifecycle, ObjectActivatedAndDeactivatedInsideHooksStaysConsistent) {
    SceneObject* o = engine.activeScene().createObject("o");
    o->setActive(false);
    auto* a = o->addComponent<Recorder>(j, "a");
    auto* b = o->addComponent<Recorder>(j, "b");
    a->quiet = b->quiet = true;
    // a switches its own object off while it is being switched on: b, not reached yet, must
    // neither wake nor be enabled on an inactive object.
    a->on["onEnable"] = [&] { o->setActive(false); };
    o->setActive(true);
    // hit writes its line before running the action, so a.onDisable follows a.onEnable even though
    // it happens inside that hook.
    EXPECT_EQ(j.take(), (Lines{"a.awake", "a.onEnable", "a.onDisable"}));
    EXPECT_FALSE(b->isLive());
    // Left in place, the action would switch the object off again during the next activation.
    a->on.erase("onEnable");
    o->setActive(true);
    // a has been awake since the first attempt; b gets its postponed awake only now.
    EXPECT_EQ(j.take(), (Lines{"a.onEnable", "b.awake", "b.onEnable"}));
}

TEST_F(Lifecycle, ComponentDestroyLeavesTheObjectAndItsOtherComponents) {
    SceneObject* o = engine.activeScene().createObject("o");
    auto* a = o->addComponent<Recorder>(j, "a");
    auto* b = o->addComponent<Recorder>(j, "b");
    a->quiet = b->quiet = true;
    engine.tick(kFrame);
    j.take();
    a->destroy();
    // A repeated request is harmless: the expected lines hold a single onDisable and onDestroy.
    a->destroy();
    engine.tick(kFrame);
    EXPECT_EQ(j.take(), (Lines{"a.onDisable", "a.onDestroy"}));
    EXPECT_EQ(o->components().size(), 1u);
    EXPECT_EQ(o->getComponent<Recorder>(), b);
}

TEST_F(Lifecycle, NeverActivatedObjectIsDestroyedWithoutHooks) {
    SceneObject* o = engine.activeScene().createObject("o");
    o->setActive(false);
    o->addComponent<Recorder>(j, "a");
    o->destroy();
    engine.tick(kFrame);
    // onDisable and onDestroy are only due to a component that was awake, and this one never was.
    EXPECT_TRUE(j.take().empty());
    EXPECT_EQ(engine.activeScene().rootCount(), 0u);
}

TEST_F(Lifecycle, HooksMayCreateAndDestroyDuringTheDestroyItself) {
    SceneObject* o = engine.activeScene().createObject("o");
    SceneObject* child = o->createChild("child");
    auto* a = o->addComponent<Recorder>(j, "a");
    auto* c = child->addComponent<Recorder>(j, "c");
    a->quiet = c->quiet = true;
    SceneObject* spawned = nullptr;
    a->on["onDestroy"] = [&] {
        spawned = engine.activeScene().createObject("spawned");
        spawned->addComponent<Recorder>(j, "s")->quiet = true;
        // Adds a child below an object that is already being destroyed. The recorder "late" must
        // never write a line, as it would if it woke there.
        child->createChild("late")->addComponent<Recorder>(j, "late");
    };
    // Enabling again while the destroy is under way must not bring a c.onEnable.
    c->on["onDisable"] = [&] { c->setEnabled(true); };
    engine.tick(kFrame);
    j.take();
    o->destroy();
    engine.tick(kFrame);
    // Both onDisable hooks come before the first onDestroy. The spawned object wakes at once,
    // inside a.onDestroy, and survives as the only root.
    EXPECT_EQ(j.take(), (Lines{"a.onDisable", "c.onDisable", "a.onDestroy", "s.awake", "s.onEnable",
                               "c.onDestroy"}));
    ASSERT_EQ(engine.activeScene().rootCount(), 1u);
    EXPECT_EQ(engine.activeScene().roots()[0], spawned);
    engine.tick(kFrame);
    EXPECT_EQ(j.take(), (Lines{"s.start"}));
}

TEST_F(Lifecycle, ApplicationEventsReachLiveComponentsAndQuitReachesAll) {
    SceneObject* on = engine.activeScene().createObject("on");
    SceneObject* off = engine.activeScene().createObject("off");
    auto* a = on->addComponent<Recorder>(j, "a");
    auto* b = off->addComponent<Recorder>(j, "b");
    auto* d = on->addComponent<Recorder>(j, "d");
    // d and b were live when added and are then switched off in two different ways: d by its own
    // flag, b through its object.
    d->setEnabled(false);
    off->setActive(false);
    j.take();
    (void)a;
    (void)b;
    engine.applicationPause(true);
    engine.applicationPause(false);
    engine.applicationFocus(false);
    engine.applicationFocus(true);
    EXPECT_EQ(j.take(), (Lines{"a.pause", "a.resume", "a.blur", "a.focus"}));
    EXPECT_TRUE(engine.isPlaying());
    engine.applicationQuit();
    // Quit also reaches the disabled d and b on its inactive object. The order goes object by
    // object, so d comes before b although it was added later.
    EXPECT_EQ(j.take(), (Lines{"a.quit", "d.quit", "b.quit"}));
    EXPECT_FALSE(engine.isPlaying());
}

TEST_F(Lifecycle, EngineTeardownDisablesAndDestroysEverything) {
    // Declared outside the block, so it is still there when local's teardown writes to it.
    Journal late;
    {
        Engine local;
        SceneObject* o = local.activeScene().createObject("o");
        o->addComponent<Recorder>(late, "a");
        SceneObject* p = local.persistentScene().createObject("p");
        p->addComponent<Recorder>(late, "p");
        late.take();
    }
    // No tick is needed. The active scene is taken down completely before the persistent one.
    EXPECT_EQ(late.take(), (Lines{"a.onDisable", "a.onDestroy", "p.onDisable", "p.onDestroy"}));
}

// Reads gameObject() in a member initializer, so the owner has to be known by the time the
// Component base is constructed, not just after addComponent returns.
class NeedsOwner : public engine::Component {
  public:
    NeedsOwner() : ownerName(gameObject().name()) {}
    std::string ownerName;
};

TEST_F(Lifecycle, ComponentConstructorAlreadyKnowsItsObject) {
    SceneObject* o = engine.activeScene().createObject("holder");
    EXPECT_EQ(o->addComponent<NeedsOwner>()->ownerName, "holder");
}

}  // namespace
