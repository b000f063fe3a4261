/*
 * Drives the two singleton bases through small components added to a real engine, and checks who
 * holds each type's slot. InstanceRaw() only reads or overwrites the slot, while Instance() may
 * also search for a live component and, for Dialog but not Service, make one. The slots and the
 * static counters outlive a single test, so the fixture zeroes the counters and each test gets its
 * own engine. Removal shows only after a tick, which is why the tests tick between destroying an
 * object and looking at the slot.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/PersistentSingleton.hpp"
#include "core/Singleton.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"

namespace {

using KepaEngine::Tools::PersistentSingleton;
using KepaEngine::Tools::Singleton;

constexpr double kFrame = 1.0 / 60.0;

// Counts its hooks; `replace` sets replaceNew before awake, as a derived constructor would.
class Dialog : public Singleton<Dialog> {
  public:
    // With true a newcomer takes an occupied slot; with false it takes the slot only when it is
    // empty.
    explicit Dialog(bool replace = true) { replaceNew = replace; }
    // Static because it is read after the component that raised it is gone; awakes belongs to one
    // instance, so a test can ask about one dialog.
    static inline int destroys = 0;
    int awakes = 0;
    bool heldSlotAtAwake = false;

  protected:
    void onAwake() override {
        ++awakes;
        // Recorded inside the hook to prove that the slot is settled before onAwake runs, so
        // derived code may rely on it there.
        heldSlotAtAwake = InstanceRaw() == this;
    }
    void onDestroying() override { ++destroys; }
};

class Service : public PersistentSingleton<Service> {
  public:
    static inline int awakes = 0;
    static inline int enables = 0;
    static inline int destroys = 0;
    bool isEnabledInstance() const { return _enabled; }

  protected:
    void onAwake() override { ++awakes; }
    void onEnable() override { ++enables; }
    void onDestroying() override { ++destroys; }
};

class SingletonTest : public ::testing::Test {
  protected:
    SingletonTest() {
        Dialog::destroys = Service::awakes = Service::enables = Service::destroys = 0;
    }

    Dialog* addDialog(const char* name, bool replace = true) {
        return engine.activeScene().createObject(name)->addComponent<Dialog>(replace);
    }
    Service* addService(engine::Scene& scene, const char* name) {
        return scene.createObject(name)->addComponent<Service>();
    }

    // Dies with the fixture, which leaves the slots reading empty for the next test.
    engine::Engine engine;
};

TEST_F(SingletonTest, InstanceMakesOneOnDemand) {
    ASSERT_EQ(Dialog::InstanceRaw(), nullptr);
    Dialog* made = Dialog::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Dialog::Instance(), made);
    EXPECT_EQ(engine.activeScene().rootCount(), 1u);
    EXPECT_EQ(made->gameObject().name(), "Dialog");
    EXPECT_EQ(made->awakes, 1);
}

TEST_F(SingletonTest, InstanceFindsALiveComponentBeforeMakingOne) {
    Dialog* existing = addDialog("existing");
    // Empties the slot but leaves the component alive, so Instance() has to find it by searching;
    // a root count of 1 shows that nothing new was made.
    Dialog::InstanceRaw(nullptr);
    EXPECT_EQ(Dialog::Instance(), existing);
    EXPECT_EQ(engine.activeScene().rootCount(), 1u);
}

TEST_F(SingletonTest, InstanceSkipsComponentsThatAreNotLive) {
    engine::SceneObject* off = engine.activeScene().createObject("off");
    off->addComponent<Dialog>();
    off->setActive(false);
    Dialog* disabled = addDialog("disabled");
    disabled->setEnabled(false);
    Dialog::InstanceRaw(nullptr);
    Dialog* made = Dialog::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, disabled);
    // The inactive object, the disabled component's object and the new one: neither of the first
    // two counted as an instance.
    EXPECT_EQ(engine.activeScene().rootCount(), 3u);
}

TEST_F(SingletonTest, NewestComponentTakesTheSlotUnlessItDeclines) {
    Dialog* first = addDialog("first");
    EXPECT_TRUE(first->heldSlotAtAwake);
    Dialog* second = addDialog("second");
    EXPECT_EQ(Dialog::InstanceRaw(), second);

    Dialog* modest = addDialog("modest", /*replace=*/false);
    EXPECT_EQ(Dialog::InstanceRaw(), second);
    EXPECT_FALSE(modest->heldSlotAtAwake);
    EXPECT_EQ(modest->awakes, 1);
    // A pending removal would take effect in this tick, so the checks after it prove that losing
    // or declining the slot destroys nobody.
    engine.tick(kFrame);
    EXPECT_FALSE(modest->isDestroyed());
    EXPECT_FALSE(first->isDestroyed());
}

TEST_F(SingletonTest, DecliningComponentTakesAnEmptySlot) {
    Dialog* modest = addDialog("modest", /*replace=*/false);
    EXPECT_EQ(Dialog::InstanceRaw(), modest);
}

TEST_F(SingletonTest, DestroyEmptiesTheSlotOnlyForItsHolder) {
    Dialog* older = addDialog("older");
    Dialog* holder = addDialog("holder");
    // The holder replaced this one in the slot, so its removal runs the destroy hook but must
    // leave the slot alone.
    older->gameObject().destroy();
    engine.tick(kFrame);
    EXPECT_EQ(Dialog::destroys, 1);
    EXPECT_EQ(Dialog::InstanceRaw(), holder);
    holder->gameObject().destroy();
    engine.tick(kFrame);
    EXPECT_EQ(Dialog::InstanceRaw(), nullptr);
}

TEST_F(SingletonTest, SlotReadsEmptyOnceItsEngineIsGone) {
    {
        // A second engine beside the fixture's, so that its end can be observed within the test.
        engine::Engine other;
        other.activeScene().createObject("dialog")->addComponent<Dialog>();
        ASSERT_NE(Dialog::InstanceRaw(), nullptr);
    }
    EXPECT_EQ(Dialog::InstanceRaw(), nullptr);
}

TEST_F(SingletonTest, NothingIsTakenOrMadeOnceTheGameStopsPlaying) {
    engine.applicationQuit();
    Dialog* late = addDialog("late");
    EXPECT_EQ(Dialog::InstanceRaw(), nullptr);
    EXPECT_EQ(late->awakes, 1);
    // Disabled so that the search finds nothing; Instance() would normally make a dialog now, but
    // after quitting it returns null and late's object stays the only root.
    late->setEnabled(false);
    EXPECT_EQ(Dialog::Instance(), nullptr);
    EXPECT_EQ(engine.activeScene().rootCount(), 1u);

    Service* service = addService(engine.activeScene(), "service");
    EXPECT_EQ(Service::InstanceRaw(), nullptr);
    EXPECT_FALSE(service->gameObject().isPersistent());
    EXPECT_EQ(Service::Instance(), service);  // a plain lookup still works
}

TEST_F(SingletonTest, PersistentInstanceIsNeverMadeOnDemand) {
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_EQ(engine.activeScene().rootCount(), 0u);
    EXPECT_EQ(engine.persistentScene().rootCount(), 0u);
}

TEST_F(SingletonTest, FirstPersistentInstanceSurvivesAndLaterCopiesRemoveThemselves) {
    // Refs rather than plain pointers, because the copies are destroyed during the test and a Ref
    // then tests false.
    engine::Ref<Service> copyInFirstScene;
    engine::Ref<Service> copyInSecondScene;
    engine.registerScene("Main", [&](engine::Scene& scene) {
        addService(scene, "first");
        copyInFirstScene = addService(scene, "copy");
    });
    engine.registerScene(
        "Other", [&](engine::Scene& scene) { copyInSecondScene = addService(scene, "copy"); });

    engine.loadScene("Main");
    engine.tick(kFrame);
    Service* first = Service::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "first");
    EXPECT_TRUE(first->gameObject().isPersistent());
    EXPECT_TRUE(first->isEnabledInstance());
    // The copy is checked one tick later than the survivor, which leaves time for its removal to
    // finish.
    engine.tick(kFrame);
    EXPECT_FALSE(copyInFirstScene);

    engine.loadScene("Other");
    engine.tick(kFrame);
    engine.tick(kFrame);
    EXPECT_FALSE(copyInSecondScene);
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_FALSE(first->isDestroyed());
    // The copy was the only root built in this scene, and the survivor lives in the persistent
    // one.
    EXPECT_EQ(engine.activeScene().rootCount(), 0u);
    // The copies were never set up: no second load of anything, no second subscription.
    EXPECT_EQ(Service::awakes, 1);
    EXPECT_EQ(Service::enables, 1);
    // Still 0 although two copies were destroyed: a copy skips the destroy hook just as it skips
    // the other two.
    EXPECT_EQ(Service::destroys, 0);
}

TEST_F(SingletonTest, PersistentSlotEmptiesWhenItsInstanceIsDestroyed) {
    Service* service = addService(engine.activeScene(), "service");
    ASSERT_EQ(Service::InstanceRaw(), service);
    service->gameObject().destroy();
    engine.tick(kFrame);
    EXPECT_EQ(Service::InstanceRaw(), nullptr);
    EXPECT_EQ(Service::destroys, 1);
    // Once the holder is gone, a newcomer counts as the first again, not as a copy to be removed.
    Service* next = addService(engine.activeScene(), "next");
    EXPECT_EQ(Service::InstanceRaw(), next);
}

}  // namespace
