/*
 * Checks the object tree of a scene: references, lookups by type and path, sibling order,
 * placement, reparenting, persistence and layers. The tests build small trees with make and
 * createChild, then compare what the queries return with the pointers they kept. Changes to the
 * tree show at once; only a destroy needs a tick, after which a Ref to the target reads as null.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"

using engine::Engine;
using engine::Ref;
using engine::SceneObject;
using engine::Vec3;

namespace {

class Marker : public engine::Component {};
// Derives from Marker, so a lookup by Marker has to return it too, while Other matches neither.
class Special : public Marker {};
class Other : public engine::Component {};

class Objects : public ::testing::Test {
  protected:
    void SetUp() override { engine::setLogLevel(spdlog::level::off); }
    Engine e;
    SceneObject* make(const char* name) { return e.activeScene().createObject(name); }
};

TEST_F(Objects, RefsReadNoneOnceTheDestroyIsCarriedOut) {
    SceneObject* o = make("o");
    SceneObject* child = o->createChild("child");
    auto* m = child->addComponent<Marker>();
    Ref<SceneObject> ro(o);
    Ref<SceneObject> rc(child);
    Ref<Marker> rm(m);
    // A Ref converts to a Ref of a base type and loses its target together with the original.
    Ref<engine::Component> asBase = rm;
    o->destroy();
    EXPECT_EQ(ro.get(), o) << "still there until the end of the frame";
    // Between the request and the end of the frame the object counts as being destroyed but not
    // yet as destroyed, and refs still resolve.
    EXPECT_TRUE(o->isBeingDestroyed());
    EXPECT_FALSE(engine::isDestroyed(o));
    e.tick(0.1);
    // Only o was destroyed, yet the refs to its child and to the child's component are empty as
    // well.
    for (bool gone : {!ro, !rc, !rm, !asBase, engine::isDestroyed(ro), engine::isDestroyed(rm)}) {
        EXPECT_TRUE(gone);
    }
    EXPECT_EQ(ro.get(), nullptr);
    EXPECT_EQ(ro, Ref<SceneObject>()) << "a destroyed target equals none";
    // A plain null pointer counts as destroyed too; the cast gives it a type.
    EXPECT_TRUE(engine::isDestroyed(static_cast<const SceneObject*>(nullptr)));
}

TEST_F(Objects, DestroyingAComponentLeavesRefsToItsObject) {
    SceneObject* o = make("o");
    auto* m = o->addComponent<Marker>();
    Ref<Marker> rm(m);
    Ref<SceneObject> ro(o);
    // Destroying a component takes only that component: its ref empties, while the object stays
    // reachable.
    m->destroy();
    e.tick(0.1);
    EXPECT_FALSE(rm);
    EXPECT_EQ(ro.get(), o);
    EXPECT_EQ(o->getComponent<Marker>(), nullptr);
}

TEST_F(Objects, InstanceIdsAreUniqueAndRefsCompareByTarget) {
    SceneObject* a = make("a");
    SceneObject* b = make("b");
    EXPECT_NE(a->instanceId(), b->instanceId());
    EXPECT_NE(a->instanceId(), 0u);
    // Two separately built refs are equal when they resolve to the same object, and a ref also
    // compares directly with a raw pointer.
    EXPECT_EQ(Ref<SceneObject>(a), Ref<SceneObject>(a));
    EXPECT_FALSE(Ref<SceneObject>(a) == Ref<SceneObject>(b));
    EXPECT_TRUE(Ref<SceneObject>(a) == a);
}

TEST_F(Objects, ComponentLookupsFollowTypeOrderAndActivity) {
    // The tree is root (Other), then mid (Marker, Special), then its children off (inactive,
    // Marker) and leaf (Marker), in that order.
    SceneObject* root = make("root");
    SceneObject* mid = root->createChild("mid");
    SceneObject* off = mid->createChild("off");
    SceneObject* leaf = mid->createChild("leaf");
    off->setActive(false);
    auto* rootOther = root->addComponent<Other>();
    auto* midMarker = mid->addComponent<Marker>();
    auto* midSpecial = mid->addComponent<Special>();
    auto* offMarker = off->addComponent<Marker>();
    auto* leafMarker = leaf->addComponent<Marker>();

    EXPECT_EQ(mid->getComponent<Marker>(), midMarker);
    EXPECT_EQ(mid->getComponent<Special>(), midSpecial);
    // A lookup by base type follows the order of addition, so midMarker comes before midSpecial.
    EXPECT_EQ(mid->getComponents<Marker>(), (std::vector<Marker*>{midMarker, midSpecial}));
    EXPECT_EQ(root->getComponent<Marker>(), nullptr);
    EXPECT_EQ(root->getComponentInChildren<Marker>(), midMarker);
    // An inactive object is skipped even when the search starts at it; passing true includes it.
    EXPECT_EQ(off->getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(off->getComponentInChildren<Marker>(true), offMarker);
    EXPECT_EQ(root->getComponentsInChildren<Marker>(),
              (std::vector<Marker*>{midMarker, midSpecial, leafMarker}));
    // Results run parent first, then the children in sibling order, which puts off before leaf.
    EXPECT_EQ(root->getComponentsInChildren<Marker>(true),
              (std::vector<Marker*>{midMarker, midSpecial, offMarker, leafMarker}));
    // The upward search starts at the object itself, passes through mid and finds Other two levels
    // up, although off is inactive.
    EXPECT_EQ(off->getComponentInParent<Other>(), rootOther);
    EXPECT_EQ(leaf->getComponentInParent<Marker>(), leafMarker) << "itself first";
    EXPECT_EQ(root->getComponentInParent<Marker>(), nullptr);

    EXPECT_EQ(e.activeScene().findObjectOfType<Special>(), midSpecial);
    // The three are midMarker, midSpecial and leafMarker; offMarker is left out because its object
    // is inactive.
    EXPECT_EQ(e.activeScene().findObjectsOfType<Marker>().size(), 3u);
    SceneObject* kept = make("kept");
    auto* keptMarker = kept->addComponent<Marker>();
    kept->markPersistent();
    // Still three: a persistent object no longer belongs to the active scene.
    EXPECT_EQ(e.activeScene().findObjectsOfType<Marker>().size(), 3u);
    auto all = e.findObjectsOfType<Marker>(true);
    // The engine-wide search adds offMarker and keptMarker to the three, with the persistent
    // scene's result last.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all.back(), keptMarker);
}

TEST_F(Objects, FindWalksRelativePaths) {
    SceneObject* root = make("ui");
    SceneObject* panel = root->createChild("panel");
    SceneObject* button = panel->createChild("button");
    // Path lookups ignore activity: panel and the button below it are still found.
    panel->setActive(false);
    struct Case {
        std::string_view path;
        SceneObject* from;
        SceneObject* expected;
    };
    // Empty segments are skipped, so "panel//button/" finds button. A path cannot jump a level, so
    // "button" alone finds nothing from root, and an empty path yields null rather than the object
    // itself.
    const Case cases[] = {
        {"panel/button", root, button},   {"panel", root, panel},
        {"panel//button/", root, button}, {"button", root, nullptr},
        {"panel/missing", root, nullptr}, {"", root, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.from->find(c.path), c.expected) << c.path;
    // A scene path starts with the name of a root, whereas an object's path starts with the name
    // of a child.
    EXPECT_EQ(e.activeScene().find("ui/panel/button"), button);
    EXPECT_EQ(e.activeScene().find("ui"), root);
    EXPECT_EQ(e.activeScene().find("nope/panel"), nullptr);
    EXPECT_EQ(e.find("ui/panel"), panel);
}

TEST_F(Objects, SiblingOrderMovesAndClamps) {
    SceneObject* p = make("p");
    SceneObject* a = p->createChild("a");
    SceneObject* b = p->createChild("b");
    SceneObject* c = p->createChild("c");
    // Joins the children's names in sibling order, so a whole arrangement compares as one short
    // string.
    auto names = [&] {
        std::string s;
        for (SceneObject* ch : p->children())
            s += ch->name();
        return s;
    };
    a->setAsLastSibling();
    EXPECT_EQ(names(), "bca");
    a->setSiblingIndex(0);
    EXPECT_EQ(names(), "abc");
    // The index is the position after the move: c leaves "abc" and lands at 1, giving "acb".
    c->setSiblingIndex(1);
    EXPECT_EQ(names(), "acb");
    // Indices out of range are clamped: -5 acts as 0, and 99 below as the last place.
    b->setSiblingIndex(-5);
    EXPECT_EQ(names(), "bac");
    b->setSiblingIndex(99);
    EXPECT_EQ(names(), "acb");
    EXPECT_EQ(c->siblingIndex(), 1);
    EXPECT_EQ(p->child(2), b);
    EXPECT_EQ(p->child(3), nullptr);
}

TEST_F(Objects, WorldPositionAndScaleComeFromTheParents) {
    SceneObject* page = make("page");
    page->setLocalPosition({100, 50, 0});
    page->setLocalScale({2, 2, 1});
    SceneObject* slot = page->createChild("slot");
    slot->setLocalPosition({10, -5, 0});
    slot->setLocalScale({0.5f, 0.5f, 1});
    SceneObject* icon = slot->createChild("icon");
    icon->setLocalPosition({4, 4, 0});
    // The parent's scale applies to the local offset: 100 + 2 * 10 = 120 and 50 + 2 * -5 = 40.
    EXPECT_EQ(slot->worldPosition(), (Vec3{120, 40, 0}));
    // slot's world scale is 2 * 0.5 = 1, so icon's offset of 4 is added unchanged: 124 and 44.
    EXPECT_EQ(icon->worldPosition(), (Vec3{124, 44, 0}));
    EXPECT_EQ(icon->worldScale(), (Vec3{1, 1, 1}));
    // Works back to a local position: (0 - 120) / 1 = -120 and (0 - 40) / 1 = -40.
    icon->setWorldPosition({0, 0, 0});
    EXPECT_EQ(icon->localPosition(), (Vec3{-120, -40, 0}));
    EXPECT_EQ(icon->worldPosition(), (Vec3{0, 0, 0}));
}

TEST_F(Objects, SetParentKeepsLocalOrWorldPlacement) {
    SceneObject* left = make("left");
    SceneObject* right = make("right");
    right->setLocalPosition({1080, 0, 0});
    right->setLocalScale({2, 2, 2});
    SceneObject* item = left->createChild("item");
    item->setLocalPosition({10, 20, 0});

    // By default the local values are kept, so the object moves in the world: 1080 + 2 * 10 = 1100
    // and 2 * 20 = 40.
    item->setParent(right);
    EXPECT_EQ(item->parent(), right);
    EXPECT_EQ(item->localPosition(), (Vec3{10, 20, 0}));
    EXPECT_EQ(item->worldPosition(), (Vec3{1100, 40, 0}));

    // With true the world placement is kept and the local values are recomputed, here from a
    // parent with no offset or scaling.
    item->setParent(left, true);
    EXPECT_EQ(item->worldPosition(), (Vec3{1100, 40, 0}));
    EXPECT_EQ(item->worldScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(left->childCount(), 1u);
    EXPECT_EQ(right->childCount(), 0u);

    // A null parent makes item a root again, next to left and right.
    item->setParent(nullptr);
    EXPECT_EQ(item->parent(), nullptr);
    EXPECT_EQ(e.activeScene().rootCount(), 3u);
}

TEST_F(Objects, SetParentRefusesCycles) {
    SceneObject* a = make("a");
    SceneObject* b = a->createChild("b");
    SceneObject* c = b->createChild("c");
    // Putting a below its own grandchild would close a loop. This call and the one with a itself
    // are ignored, and the tree stays as it was.
    a->setParent(c);
    a->setParent(a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->parent(), b);
}

TEST_F(Objects, ReparentingUnderAnInactiveParentDisablesAndStopsRoutines) {
    SceneObject* hidden = make("hidden");
    hidden->setActive(false);
    SceneObject* o = make("o");
    auto* m = o->addComponent<Marker>();
    EXPECT_TRUE(m->isLive());
    // The object's own flag does not change; its component stops being live because the new parent
    // is inactive.
    o->setParent(hidden);
    EXPECT_FALSE(m->isLive());
    EXPECT_TRUE(o->activeSelf());
    EXPECT_FALSE(o->activeInHierarchy());
}

TEST_F(Objects, PersistentOnlyForRootsAndMovesWithReparenting) {
    SceneObject* root = make("root");
    SceneObject* child = root->createChild("child");
    // Has no effect on a child; persistence is set on a root and then covers its whole tree.
    child->markPersistent();
    EXPECT_FALSE(child->isPersistent());
    root->markPersistent();
    EXPECT_TRUE(root->isPersistent());
    EXPECT_TRUE(child->isPersistent());
    EXPECT_EQ(e.activeScene().rootCount(), 0u);
    SceneObject* plain = make("plain");
    // Moving below a root of the active scene takes the child out of the persistent one.
    child->setParent(plain);
    EXPECT_FALSE(child->isPersistent());
    EXPECT_EQ(&child->scene(), &e.activeScene());
}

TEST_F(Objects, ChildrenInheritTheLayer) {
    SceneObject* ui = make("ui");
    ui->setLayer(5);
    // A new child takes its parent's layer, while a new root starts at 0.
    EXPECT_EQ(ui->createChild("x")->layer(), 5);
    EXPECT_EQ(make("y")->layer(), 0);
}

}  // namespace
