/*
 * Checks coroutines run by components: when a wait resumes, what stops a routine and what becomes
 * of its frame. Runner's routines push a string into steps at the points they reach; the tests
 * start them with startRoutine, advance the engine with ticks and compare steps and the handle's
 * isRunning(). A body runs at once up to its first wait, and the rest happens inside later ticks.
 * Deactivating the object, or a parent of it, ends its routines, whereas disabling the component
 * does not.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Routine.hpp"
#include "engine/scene/RoutineScheduler.hpp"
#include "engine/scene/SceneObject.hpp"

using engine::Engine;
using engine::Routine;
using engine::RoutineHandle;
using engine::SceneObject;

namespace {

// 0.1 has no exact binary form, so a sum of steps can differ slightly from the nominal time. The
// waits below are meant to end on the nominal frame all the same.
constexpr double kStep = 0.1;

// A component whose routines write what they reach into a list of steps.
class Runner : public engine::Component {
  public:
    std::vector<std::string> steps;

    Routine waitsSeconds(double s) {
        steps.push_back("begin");
        co_await engine::waitSeconds(s);
        steps.push_back("end");
    }
    Routine waitsReal(double s) {
        co_await engine::waitRealSeconds(s);
        steps.push_back("end");
    }
    // Each resume records the number of the frame it happened in, so a skipped or doubled resume
    // would show in the list.
    Routine countsFrames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await engine::nextFrame();
            steps.push_back("frame" + std::to_string(engine().time().frameCount));
        }
    }
    Routine waitsEndOfFrame() {
        co_await engine::endOfFrame();
        steps.push_back("eof" + std::to_string(engine().time().frameCount));
    }
    // The pointer is taken by value and so lives in the coroutine frame; a test can flip the flag
    // between ticks while the routine waits.
    Routine waitsFor(std::shared_ptr<bool> flag) {
        // Named: a capture with a destructor must not be a temporary of the co_await.
        auto isSet = [flag] { return *flag; };
        co_await engine::waitUntil(isSet);
        steps.push_back("until");
    }
    // Taken by value, tag is kept in the coroutine frame and is still valid when the body resumes
    // in a later tick.
    Routine child(std::string tag) {
        steps.push_back(tag + ".in");
        co_await engine::nextFrame();
        steps.push_back(tag + ".out");
    }
    Routine parent() {
        steps.push_back("parent.in");
        // Suspends parent until the child has ended; the second child begins only then.
        co_await child("a");
        co_await child("b");
        steps.push_back("parent.out");
    }
    // The loop never ends, so the body cannot finish by itself. The counter rises only when guard
    // is destroyed, which shows that stopping the routine also destroys its coroutine frame.
    Routine guarded(std::shared_ptr<int> destroyed) {
        struct Guard {
            std::shared_ptr<int> count;
            ~Guard() { ++*count; }
        } guard{destroyed};
        co_await child("inner");
        for (;;)
            co_await engine::nextFrame();
    }
    Routine throws() {
        // Moves the throw into a later tick, so the exception does not arise inside startRoutine.
        co_await engine::nextFrame();
        throw std::runtime_error("boom");
    }
    Routine immediate() {
        steps.push_back("ran");
        // With no co_await in the body, this is what makes the function a coroutine.
        co_return;
    }
};

class Routines : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::setLogLevel(spdlog::level::off);
        obj = e.activeScene().createObject("runner");
        r = obj->addComponent<Runner>();
    }
    void ticks(int n, double dt = kStep) {
        for (int i = 0; i < n; ++i)
            e.tick(dt);
    }
    Engine e;
    SceneObject* obj = nullptr;
    Runner* r = nullptr;
};

TEST_F(Routines, StartRunsTheBodyAtOnceUpToItsFirstWait) {
    RoutineHandle h = r->startRoutine(r->waitsSeconds(1.0));
    EXPECT_EQ(r->steps, (std::vector<std::string>{"begin"}));
    EXPECT_TRUE(h.isRunning());
    // The body has no wait, so it is finished before startRoutine returns the handle.
    RoutineHandle done = r->startRoutine(r->immediate());
    EXPECT_FALSE(done.isRunning());
    EXPECT_EQ(r->steps.back(), "ran");
}

struct SecondsCase {
    const char* name;
    double wait;
    float timeScale;
    int framesBefore;  // frames of kStep that must pass without resuming
};

class RoutineSeconds : public Routines, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(RoutineSeconds, ResumesOnTheFirstFrameThatReachesTheGameTime) {
    const SecondsCase& c = GetParam();
    // Set before the routine starts, so the whole wait runs at the chosen scale.
    e.setTimeScale(c.timeScale);
    RoutineHandle h = r->startRoutine(r->waitsSeconds(c.wait));
    // Running framesBefore ticks and then exactly one more pins the resume to a single frame:
    // neither earlier nor later passes.
    ticks(c.framesBefore);
    EXPECT_TRUE(h.isRunning()) << c.name;
    ticks(1);
    EXPECT_FALSE(h.isRunning()) << c.name;
    EXPECT_EQ(r->steps.back(), "end");
}

// framesBefore is one less than the frames needed. At full speed 0.3 takes 3 steps of 0.1, hence
// 2; at half speed a step adds only 0.05 of game time, so 6 are needed, hence 5. Zero and negative
// waits still take one frame.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineSeconds,
                         ::testing::Values(SecondsCase{"three steps", 0.3, 1.0f, 2},
                                           SecondsCase{"zero waits a frame", 0.0, 1.0f, 0},
                                           SecondsCase{"negative waits a frame", -1.0, 1.0f, 0},
                                           SecondsCase{"half speed doubles the frames", 0.3, 0.5f,
                                                       5},
                                           SecondsCase{"a long wait of many steps", 2.0, 1.0f, 19}),
                         [](const auto& param) {
                             // Test names may hold only letters, digits and underscores, so "three
                             // steps" becomes "three_steps". The cast below is needed because
                             // isalnum is undefined for negative char values.
                             std::string n = param.param.name;
                             for (char& ch : n)
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return n;
                         });

TEST_F(Routines, RealSecondsIgnoreTheTimeScale) {
    e.setTimeScale(0.0f);
    RoutineHandle game = r->startRoutine(r->waitsSeconds(0.2));
    RoutineHandle real = r->startRoutine(r->waitsReal(0.2));
    // Real seconds add up the step passed to tick, unscaled: two steps of 0.1 reach 0.2 without
    // any actual waiting. Game time adds 0 per frame.
    ticks(2);
    EXPECT_FALSE(real.isRunning());
    EXPECT_TRUE(game.isRunning()) << "game time is frozen";
}

TEST_F(Routines, NextFrameResumesOncePerFrameAfterUpdate) {
    r->startRoutine(r->countsFrames(3));
    EXPECT_TRUE(r->steps.empty());
    // One tick more than the routine has waits, so a resume after its end would show up as an
    // extra line.
    ticks(4);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"frame1", "frame2", "frame3"}));
}

TEST_F(Routines, EndOfFrameResumesInTheSameFrameWhenStartedBeforeIt) {
    ticks(1);
    r->startRoutine(r->waitsEndOfFrame());  // between frames: the end of the next one
    ticks(1);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"eof2"}));
    // Starts the routine from within the end-of-frame stage of frame 3. It must not be picked up
    // by the stage already running, or a routine that keeps waiting this way could hold up the
    // frame.
    e.atEndOfFrame([&] { r->startRoutine(r->waitsEndOfFrame()); });
    ticks(1);
    EXPECT_EQ(r->steps.size(), 1u) << "asked during the end of frame 3: waits for frame 4";
    ticks(1);
    EXPECT_EQ(r->steps.back(), "eof4");
}

TEST_F(Routines, WaitUntilChecksOncePerFrameFromTheNextOne) {
    auto flag = std::make_shared<bool>(true);
    // The condition already holds, but the first check comes in the next tick.
    RoutineHandle h = r->startRoutine(r->waitsFor(flag));
    EXPECT_TRUE(h.isRunning()) << "never resumes inside the frame it waited in";
    ticks(1);
    EXPECT_FALSE(h.isRunning());
    *flag = false;
    // The first routine has ended, so the handle can be reused for a second one, whose condition
    // is false for three frames.
    h = r->startRoutine(r->waitsFor(flag));
    ticks(3);
    EXPECT_TRUE(h.isRunning());
    *flag = true;
    ticks(1);
    EXPECT_FALSE(h.isRunning());
}

TEST_F(Routines, AwaitedRoutinesRunAsChildrenInOrder) {
    RoutineHandle h = r->startRoutine(r->parent());
    EXPECT_EQ(r->steps, (std::vector<std::string>{"parent.in", "a.in"}));
    // One tick resumes a, lets parent go on and starts b up to its own wait, so a child's end
    // costs no additional frame. The second tick ends b and parent together.
    ticks(1);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"parent.in", "a.in", "a.out", "b.in"}));
    ticks(1);
    EXPECT_EQ(r->steps.back(), "parent.out");
    EXPECT_FALSE(h.isRunning());
}

// The values serve as indices into kNames in stopName, so both lists must keep the same order. A
// new way also needs a case in the test's switch and an entry in the instantiation.
enum class StopBy { Handle, StopRoutine, StopAll, Deactivate, DeactivateParent, Destroy };

class RoutineStops : public Routines, public ::testing::WithParamInterface<StopBy> {};

TEST_P(RoutineStops, StoppedRoutinesNeverResumeAndTheirFramesAreDestroyed) {
    SceneObject* top = e.activeScene().createObject("top");
    // Gives obj a parent, so that DeactivateParent can stop the routine from one level up.
    obj->setParent(top);
    auto destroyed = std::make_shared<int>(0);
    RoutineHandle h = r->startRoutine(r->guarded(destroyed));
    ticks(2);  // the child has ended; the body loops on nextFrame
    ASSERT_TRUE(h.isRunning());
    switch (GetParam()) {
        case StopBy::Handle:
            h.stop();
            break;
        case StopBy::StopRoutine:
            r->stopRoutine(h);
            break;
        case StopBy::StopAll:
            r->stopAllRoutines();
            break;
        case StopBy::Deactivate:
            obj->setActive(false);
            break;
        case StopBy::DeactivateParent:
            top->setActive(false);
            break;
        // The one way that does not act at once: the component and its routines last until the end
        // of the next tick.
        case StopBy::Destroy:
            r->destroy();
            EXPECT_TRUE(h.isRunning()) << "the destroy waits for the end of the frame";
            ticks(1);
            break;
    }
    EXPECT_FALSE(h.isRunning());
    // Exactly 1: the frame was destroyed, and only once.
    EXPECT_EQ(*destroyed, 1) << "locals' destructors ran";
    if (GetParam() == StopBy::Destroy) return;  // r is gone
    const auto before = r->steps;
    ticks(3);
    EXPECT_EQ(r->steps, before);
}

std::string stopName(const ::testing::TestParamInfo<StopBy>& info) {
    static const char* const kNames[] = {"Handle",     "StopRoutine",      "StopAll",
                                         "Deactivate", "DeactivateParent", "Destroy"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, RoutineStops,
                         ::testing::Values(StopBy::Handle, StopBy::StopRoutine, StopBy::StopAll,
                                           StopBy::Deactivate, StopBy::DeactivateParent,
                                           StopBy::Destroy),
                         stopName);

TEST_F(Routines, StoppingDuringAChildDestroysBothFrames) {
    auto destroyed = std::make_shared<int>(0);
    RoutineHandle h = r->startRoutine(r->guarded(destroyed));
    // The routine is suspended inside its child here, so stopping has to take down both the
    // child's frame and the outer one that holds the guard.
    EXPECT_EQ(r->steps, (std::vector<std::string>{"inner.in"}));
    h.stop();
    EXPECT_EQ(*destroyed, 1);
    ticks(2);
    // "inner.out" is missing, so the child was not resumed on its way out.
    EXPECT_EQ(r->steps, (std::vector<std::string>{"inner.in"}));
}

TEST_F(Routines, DisablingTheComponentAloneKeepsItsRoutines) {
    RoutineHandle h = r->startRoutine(r->countsFrames(2));
    // The component gets no updates now, but its routine still receives both of its frames.
    r->setEnabled(false);
    ticks(2);
    EXPECT_FALSE(h.isRunning());
    EXPECT_EQ(r->steps.size(), 2u);
}

TEST_F(Routines, RefusedOnAnInactiveObject) {
    obj->setActive(false);
    RoutineHandle h = r->startRoutine(r->immediate());
    EXPECT_FALSE(h.isRunning());
    // The empty list shows that the body did not run at all: neither calling immediate() nor the
    // refused startRoutine executes its first line.
    EXPECT_TRUE(r->steps.empty());
}

TEST_F(Routines, StopRoutineLeavesAnotherComponentsRoutineAlone) {
    Runner* other = obj->addComponent<Runner>();
    RoutineHandle h = other->startRoutine(other->countsFrames(5));
    // r did not start this routine, so the call only clears the handle passed in; the routine
    // keeps running for other.
    r->stopRoutine(h);
    EXPECT_FALSE(static_cast<bool>(h.task())) << "the handle is emptied";
    ticks(1);
    EXPECT_EQ(other->steps.size(), 1u);
}

class SelfStopper : public engine::Component {
  public:
    RoutineHandle self;
    int after = 0;
    // Reads the member self after its first wait, so the caller has to store the handle there
    // before the next tick.
    Routine stopsItself() {
        co_await engine::nextFrame();
        self.stop();
        ++after;  // still runs: a routine goes at its next wait
        co_await engine::nextFrame();
        ++after;
    }
    // Deactivating the object stops its routines, including this one while it is still inside
    // startRoutine. It runs on to its next wait, so the second increment is not reached.
    Routine turnsItsObjectOff() {
        gameObject().setActive(false);
        ++after;
        co_await engine::nextFrame();
        ++after;
    }
    Routine restartsItself() {
        co_await engine::waitSeconds(0.2);
        ++after;
        // Overwrites the handle of the running copy with that of the new one; the old copy then
        // simply reaches its end.
        self = startRoutine(restartsItself());
    }
};

TEST_F(Routines, ARoutineMayStopItselfOrTurnItsObjectOff) {
    auto* s = obj->addComponent<SelfStopper>();
    s->self = s->startRoutine(s->stopsItself());
    ticks(3);
    // Only the increment between stop() and the second wait counts, however many ticks follow.
    EXPECT_EQ(s->after, 1);
    EXPECT_FALSE(s->self.isRunning());

    s->after = 0;
    RoutineHandle h = s->startRoutine(s->turnsItsObjectOff());
    // The object was switched off during the start, so the handle is already finished when it is
    // returned.
    EXPECT_FALSE(h.isRunning());
    EXPECT_EQ(s->after, 1);
}

TEST_F(Routines, ARoutineMayStartAFreshCopyOfItself) {
    auto* s = obj->addComponent<SelfStopper>();
    s->self = s->startRoutine(s->restartsItself());
    ticks(10);
    // A copy waits 0.2, which is two ticks, so ten ticks complete five copies. The fifth has
    // started a sixth, the only one still running.
    EXPECT_EQ(s->after, 5);
    EXPECT_TRUE(s->self.isRunning());
    EXPECT_EQ(e.routines().runningCount(), 1u) << "finished copies are not kept";
}

TEST_F(Routines, AThrowingRoutineIsStoppedAndTheFrameGoesOn) {
    RoutineHandle h = r->startRoutine(r->throws());
    RoutineHandle other = r->startRoutine(r->countsFrames(2));
    // The exception is kept inside the tick: it ends its own routine, and other still gets both of
    // its frames.
    ticks(2);
    EXPECT_FALSE(h.isRunning());
    EXPECT_EQ(r->steps.size(), 2u);
}

TEST_F(Routines, HandlesOutliveTheEngineSafely) {
    // Declared outside the block, so it is still held after the engine and its routines are gone.
    // From then on it must report a stopped routine, and stop() must do nothing.
    RoutineHandle h;
    {
        Engine local;
        SceneObject* o = local.activeScene().createObject("o");
        Runner* lr = o->addComponent<Runner>();
        h = lr->startRoutine(lr->countsFrames(10));
        EXPECT_TRUE(h.isRunning());
    }
    EXPECT_FALSE(h.isRunning());
    h.stop();
}

}  // namespace
