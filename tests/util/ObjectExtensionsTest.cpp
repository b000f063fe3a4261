/*
 * Exercises the helpers that search, change and clean up scene objects, mostly on one four-level
 * tree that the fixture builds anew for each test. The tests look up components and interfaces
 * across that tree, then cover deferred destruction, pool cleaning and searches over the whole
 * engine. Destruction needs an engine tick before it can be seen, and the list behind Monos() is
 * static state that has to be dropped by hand around a test.
 */
#include <gtest/gtest.h>

#include "engine/scene/Engine.hpp"
#include "engine/scene/Scene.hpp"
#include "util/ComponentExtension.hpp"
#include "util/ObjectExtensions.hpp"

namespace {

namespace ox = KepaEngine::Tools::ObjectExtensions;
using engine::SceneObject;
using KepaEngine::Tools::ComponentExtension;

constexpr double kOneFrame = 1.0 / 60.0;

// Does not derive from engine::Component, so a search for it has to look at the other base of each
// component rather than at the component class itself.
class IPressable {
  public:
    virtual ~IPressable() = default;
    virtual int press() = 0;
};

// Implements no interface, which makes it the component that interface searches must pass over.
struct Marker : engine::Component {};
struct Button : engine::Component, IPressable {
    int press() override { return 1; }
};
struct Coin : engine::Component, IPressable {
    int press() override { return 2; }
};

// A small tree: root > panel > row > icon, with markers on root and panel.
class ObjectExtensionsTest : public ::testing::Test {
  protected:
    ObjectExtensionsTest() {
        root = engine.activeScene().createObject("root");
        panel = root->createChild("panel");
        row = panel->createChild("row");
        icon = row->createChild("icon");
        rootMarker = root->addComponent<Marker>();
        panelMarker = panel->addComponent<Marker>();
    }

    engine::Engine engine;
    // Plain handles into the scene: the fixture never deletes them, and they are of use only while
    // the engine above is alive.
    SceneObject* root;
    SceneObject* panel;
    SceneObject* row;
    SceneObject* icon;
    Marker* rootMarker;
    Marker* panelMarker;
};

TEST_F(ObjectExtensionsTest, GetComponentInParentsWalksUpFromSelfOrParent) {
    // The flag says whether the starting object itself counts. Panel carries a marker, so true
    // returns that one and false goes on to root's.
    EXPECT_EQ(ox::GetComponentInParents<Marker>(panel, true), panelMarker);
    EXPECT_EQ(ox::GetComponentInParents<Marker>(panel, false), rootMarker);
    // Neither icon nor row has a marker, so both flags climb past row and end at panel, the
    // nearest match rather than the topmost.
    EXPECT_EQ(ox::GetComponentInParents<Marker>(icon, false), panelMarker);
    EXPECT_EQ(ox::GetComponentInParents<Marker>(icon, true), panelMarker);
    EXPECT_EQ(ox::GetComponentInParents<Marker>(root, false), nullptr) << "none at the root";
    EXPECT_EQ(ox::GetComponentInParents<Marker>(nullptr, true), nullptr);
}

TEST_F(ObjectExtensionsTest, FindsInterfacesAmongComponents) {
    auto* button = row->addComponent<Button>();
    // Sits between the two pressable components to show that it is skipped and that the results
    // keep the order in which the components were added.
    row->addComponent<Marker>();
    auto* coin = row->addComponent<Coin>();
    auto* iconCoin = icon->addComponent<Coin>();

    EXPECT_EQ(ox::GetInterfaces<IPressable>(row), (std::vector<IPressable*>{button, coin}));
    EXPECT_EQ(ox::GetInterface<IPressable>(row), button);
    EXPECT_EQ(ox::GetInterface<IPressable>(panel), nullptr);
    EXPECT_EQ(ox::GetInterfacesInChildren<IPressable>(panel),
              (std::vector<IPressable*>{button, coin, iconCoin}));
    // Inactive children are left out unless the last argument is true: the count drops from 3 to 2
    // without it and stays 3 with it.
    icon->setActive(false);
    EXPECT_EQ(ox::GetInterfacesInChildren<IPressable>(panel).size(), 2u);
    EXPECT_EQ(ox::GetInterfacesInChildren<IPressable>(panel, true).size(), 3u);

    static_assert(ox::isInterface<IPressable>);
    static_assert(!ox::isInterface<Marker>, "a component is not an interface");
    static_assert(!ox::isInterface<int>);
}

TEST_F(ObjectExtensionsTest, SetLayerRecursivelyReachesEveryDescendant) {
    // Switched off first, so the test also proves that the layer reaches inactive objects. Root
    // keeps layer 0 because the change only travels downwards.
    icon->setActive(false);
    ox::SetLayerRecursively(panel, 5);
    EXPECT_EQ(root->layer(), 0);
    for (auto* o : {panel, row, icon})
        EXPECT_EQ(o->layer(), 5) << o->name();
    ox::SetLayerRecursively(nullptr, 3);  // allowed, does nothing
}

TEST_F(ObjectExtensionsTest, DestroyedObjectsReadAsDestroyed) {
    // A Ref can be asked about its object after that object is gone, so the checks after the tick
    // use the Ref and no longer touch the raw row pointer.
    engine::Ref<SceneObject> ref(row);
    EXPECT_FALSE(ox::IsDestroyed(ref));
    EXPECT_FALSE(ox::IsDestroyed(row));
    EXPECT_TRUE(ox::IsDestroyed(static_cast<SceneObject*>(nullptr)));
    row->destroy();
    EXPECT_FALSE(ox::IsDestroyed(ref)) << "destroy waits for the end of the frame";
    // Ends the frame, which is when the pending destroy takes effect. Without this tick the Ref
    // would still read as alive.
    engine.tick(kOneFrame);
    EXPECT_TRUE(ox::IsDestroyed(ref));
    EXPECT_TRUE(ox::IsDestroyed(engine::Ref<SceneObject>()));
}

TEST_F(ObjectExtensionsTest, FindInActiveObjectReturnsTheFirstSwitchedOff) {
    icon->setActive(false);
    // Row is off as well but comes after icon in the list below, so the order of the list decides
    // the answer, not the depth in the tree.
    row->setActive(false);
    EXPECT_EQ(ox::findInActiveObject({root, icon, row}), icon)
        << "icon is off itself; being under an off parent is not asked";
    EXPECT_EQ(ox::findInActiveObject({root, panel}), nullptr);
    // A null entry is passed over rather than returned or dereferenced.
    EXPECT_EQ(ox::findInActiveObject({nullptr, row}), row);
}

TEST_F(ObjectExtensionsTest, NamesTheTypesOfComponents) {
    row->addComponent<Button>();
    row->addComponent<Marker>();
    auto types = ox::getAllComponentStringType(row);
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0], std::type_index(typeid(Button)));
    // The names come out bare, without the namespace these types live in, and in the order the
    // components were added.
    EXPECT_EQ(ox::convertStrings(types), (std::vector<std::string>{"Button", "Marker"}));
    EXPECT_TRUE(ox::getAllComponentStringType(nullptr).empty());
}

TEST(ObjectExtensions, FindAndCleanRemovesFromTheEndAndStopsAtTheMatch) {
    struct Case {
        std::vector<int> list;
        int match;     // the value match accepts
        int clean;     // values >= clean are removed
        int expected;  // returned (0: none)
        std::vector<int> after;
    };
    const Case cases[] = {
        // From the end: 9 removed, 3 matches; 8 before it is never reached.
        {{1, 8, 3, 9}, 3, 8, 3, {1, 8, 3}},
        {{1, 8, 9}, 3, 8, 0, {1}},  // no match: everything cleanable goes
        {{3, 1, 3}, 3, 8, 3, {3, 1, 3}},
        {{9, 9}, 9, 9, 0, {}},  // cleaning comes first
        {{}, 3, 8, 0, {}},
    };
    // Each case checks both the returned value and what is left in the list, since the search
    // edits the list as it goes. With no match the result is a default value, here 0, as for {1,
    // 8, 9}: 9 and 8 are removed, 1 stays, and nothing equals 3.
    for (const auto& c : cases) {
        auto list = c.list;
        int got = ox::FindAndClean<int>(
            list, [&](const int& v) { return v == c.match; },
            [&](const int& v) { return v >= c.clean; });
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(list, c.after);
    }
}

TEST(ObjectExtensions, FindAndCleanDropsDestroyedRefs) {
    engine::Engine engine;
    auto* a = engine.activeScene().createObject("a");
    auto* b = engine.activeScene().createObject("b");
    auto* c = engine.activeScene().createObject("c");
    std::vector<engine::Ref<SceneObject>> pool{a, b, c};
    // C is last in the pool, so it is the first entry visited. It must be cleaned before the match
    // test sees it, because that test dereferences the Ref. B is then returned, and a and b
    // remain, giving a size of 2.
    c->destroy();
    engine.tick(kOneFrame);
    b->setActive(false);
    auto free = ox::FindAndClean<engine::Ref<SceneObject>>(
        pool, [](const auto& o) { return !o->activeSelf(); },
        [](const auto& o) { return ox::IsDestroyed(o); });
    EXPECT_EQ(free, b);
    EXPECT_EQ(pool.size(), 2u);
}

TEST_F(ObjectExtensionsTest, FindObjectsOfTypeAllSeesInactiveAndPersistentObjects) {
    icon->addComponent<Coin>();
    icon->setActive(false);
    auto* keeper = engine.activeScene().createObject("keeper");
    keeper->addComponent<Coin>();
    keeper->markPersistent();
    // Both coins count: one on an inactive object, the other on an object marked persistent.
    EXPECT_EQ(ComponentExtension::FindObjectsOfTypeAll<Coin>().size(), 2u);
}

TEST_F(ObjectExtensionsTest, MonosAreKeptUntilTheSceneChanges) {
    // The kept list is static and outlives a single test. This call drops whatever an earlier test
    // left, so the count starts from this fixture's own components, and the call at the end keeps
    // this test's list from reaching the next one.
    ComponentExtension::changeScene();
    const auto before = ComponentExtension::Monos().size();
    EXPECT_EQ(before, 2u);  // the two markers
    icon->addComponent<Marker>();
    EXPECT_EQ(ComponentExtension::Monos().size(), before) << "kept, not recomputed";
    ComponentExtension::changeScene();
    EXPECT_EQ(ComponentExtension::Monos().size(), before + 1);
    ComponentExtension::changeScene();
}

}  // namespace
