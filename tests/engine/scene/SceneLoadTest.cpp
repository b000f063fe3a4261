/*
 * Checks scene loading and template instantiation on a real engine, judging both by the hook lines
 * that Recorder components write to a shared journal. The fixture registers two scene builders,
 * each making one object with a recorder; a test asks for a load or an instance, ticks the engine
 * and compares the journal with the expected order. Taking the journal's lines also empties it, so
 * a test takes them first to drop the noise of its own set-up. A load request only queues the
 * switch, which is why scene names are checked around a tick.
 */
#include <gtest/gtest.h>

#include "Recorder.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneLoadOperation.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"

using engine::Engine;
using engine::Ref;
using engine::SceneObject;
using mubtest::Journal;
using mubtest::Lines;
using mubtest::Recorder;

namespace {

class SceneLoads : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::setLogLevel(spdlog::level::off);
        e.registerScene("Splash", [this](engine::Scene& s) {
            s.createObject("splash")->addComponent<Recorder>(j, "splash")->quiet = true;
        });
        e.registerScene("MainScene", [this](engine::Scene& s) {
            s.createObject("main")->addComponent<Recorder>(j, "main")->quiet = true;
        });
    }
    // Declared before the engine, so it is destroyed after it: the recorders on the engine's
    // objects write here.
    Journal j;
    Engine e;
};

TEST_F(SceneLoads, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    SceneObject* loose = e.activeScene().createObject("loose");
    loose->addComponent<Recorder>(j, "loose")->quiet = true;
    SceneObject* manager = e.activeScene().createObject("manager");
    manager->addComponent<Recorder>(j, "manager")->quiet = true;
    manager->markPersistent();
    Ref<SceneObject> rl(loose);
    Ref<SceneObject> rm(manager);
    e.tick(0.1);
    // Drops the lines from creation and the first frame, so the next comparison holds only what
    // the load causes.
    j.take();

    ASSERT_TRUE(e.loadScene("MainScene"));
    EXPECT_EQ(e.activeScene().name(), "Untitled") << "nothing happens before the end of the frame";
    e.tick(0.1);
    // The new scene wakes and enables in the frame of the switch, but its start waits for the next
    // tick. The persistent manager writes nothing at all: it is neither disabled nor destroyed.
    EXPECT_EQ(j.take(),
              (Lines{"loose.onDisable", "loose.onDestroy", "main.awake", "main.onEnable"}));
    EXPECT_EQ(e.activeScene().name(), "MainScene");
    EXPECT_EQ(e.previousSceneName(), "Untitled");
    EXPECT_FALSE(rl);
    EXPECT_TRUE(rm);
    EXPECT_NE(e.find("manager"), nullptr);
    EXPECT_NE(e.find("main"), nullptr);
    e.tick(0.1);
    EXPECT_EQ(j.take(), (Lines{"main.start"}));
}

TEST_F(SceneLoads, UnknownSceneIsRefused) {
    EXPECT_FALSE(e.loadScene("Nowhere"));
    // An unknown name still yields an operation, already done and failed, so a caller that polls
    // it stops at once.
    auto op = e.loadSceneAsync("Nowhere");
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    e.tick(0.1);
    EXPECT_EQ(e.activeScene().name(), "Untitled");
}

TEST_F(SceneLoads, AsyncLoadReportsProgressOverFramesThenCompletesOnce) {
    auto op = e.loadSceneAsync("MainScene");
    int completed = 0;
    op->onCompleted = [&] {
        ++completed;
        EXPECT_EQ(e.activeScene().name(), "MainScene");
    };
    // The first sample is taken before any tick, which is why the front must be 0. The limit of
    // ten samples, nine ticks, keeps a load that never finishes from hanging the test.
    std::vector<float> progress{op->progress()};
    while (!op->isDone() && progress.size() < 10) {
        e.tick(0.1);
        progress.push_back(op->progress());
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_GE(progress.size(), 3u) << "takes more than one frame";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(completed, 1);
    e.tick(0.1);
    EXPECT_EQ(completed, 1);
}

TEST_F(SceneLoads, LoadsQueuedInOneFrameHappenInOrder) {
    e.loadScene("Splash");
    e.loadScene("MainScene");
    // One queued load is carried out per tick. Splash therefore lives through the second frame and
    // gets its start before MainScene replaces it.
    e.tick(0.1);
    EXPECT_EQ(e.activeScene().name(), "Splash");
    e.tick(0.1);
    EXPECT_EQ(e.activeScene().name(), "MainScene");
    EXPECT_EQ(e.previousSceneName(), "Splash");
    EXPECT_EQ(j.take(),
              (Lines{"splash.awake", "splash.onEnable", "splash.start", "splash.onDisable",
                     "splash.onDestroy", "main.awake", "main.onEnable"}));
}

TEST_F(SceneLoads, TemplatesBuildTheWholeTreeBeforeAnyHookRuns) {
    e.templates().add("Creature", [this](SceneObject& root) {
        auto* body = root.addComponent<Recorder>(j, "body");
        body->quiet = true;
        // This hook looks for a child that the builder creates only after adding this component,
        // so it tells whether waking waited for the whole builder.
        body->on["awake"] = [&root, this] {
            j.lines.push_back(root.find("shadow") ? "shadow built" : "shadow missing");
        };
        root.createChild("shadow")->addComponent<Recorder>(j, "shadow")->quiet = true;
        j.lines.push_back("built");
    });
    EXPECT_TRUE(e.templates().has("Creature"));
    EXPECT_FALSE(e.templates().has("Egg"));
    SceneObject* page = e.activeScene().createObject("page");
    SceneObject* c = e.templates().instantiate("Creature", page);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), "Creature");
    EXPECT_EQ(c->parent(), page);
    EXPECT_TRUE(c->activeInHierarchy());
    // Hooks run object by object from the root: the body is awake and enabled before the shadow
    // wakes.
    EXPECT_EQ(j.take(), (Lines{"built", "body.awake", "shadow built", "body.onEnable",
                               "shadow.awake", "shadow.onEnable"}));

    page->setActive(false);
    j.take();
    SceneObject* hidden = e.templates().instantiate("Creature", page);
    EXPECT_EQ(j.take(), (Lines{"built"})) << "under an inactive parent nothing wakes";
    EXPECT_FALSE(hidden->activeInHierarchy());

    // Without a parent the instance becomes a root object of the active scene.
    SceneObject* root = e.templates().instantiate("Creature", nullptr);
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(&root->scene(), &e.activeScene());
    EXPECT_EQ(e.templates().instantiate("Egg", page), nullptr);
}

TEST_F(SceneLoads, ABuilderThatThrowsLeavesNothingBehind) {
    e.templates().add("Broken", [this](SceneObject& root) {
        root.addComponent<Recorder>(j, "half");
        throw std::runtime_error("missing sprite");
    });
    SceneObject* page = e.activeScene().createObject("page");
    EXPECT_EQ(e.templates().instantiate("Broken", page), nullptr);
    // The half-built root is gone from the page, and its recorder wrote no line because no hook
    // had run yet.
    EXPECT_EQ(page->childCount(), 0u);
    EXPECT_TRUE(j.take().empty());
}

}  // namespace
