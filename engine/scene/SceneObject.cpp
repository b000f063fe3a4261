/*
 * Keeps a tree of objects consistent while it is edited: which list owns each object, which scene
 * it belongs to and whether it is active. Moves take a unique_ptr out of one sibling list and into
 * another, then bring the parent and scene links in line; setParent ends with refreshHierarchy.
 * That method recomputes the cached active flags first and refreshes the affected components
 * afterwards, as their hooks may edit the tree again. World position and scale are not cached but
 * worked out along the parent chain at each call.
 */
#include "engine/scene/SceneObject.hpp"

#include <algorithm>

#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/EngineCore.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

namespace detail {
// Starts as null; addComponent saves the previous value and puts it back, even after a throw, so a
// constructor that adds another component gets its own owner back.
thread_local SceneObject* constructingOwner = nullptr;
}

namespace {

void preorder(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        preorder(*o.child(i), out);
}

// Divides, leaving the fallback where a parent scale of 0 makes the axis meaningless.
float divideOr(float value, float by, float fallback) {
    return by != 0.0f ? value / by : fallback;
}

}  // namespace

SceneObject::SceneObject(Scene& scene, std::string name)
    : Object(std::move(name)), scene_(&scene) {}

SceneObject::~SceneObject() {
    // Components go before children, newest first, the reverse of how they were built.
    while (!components_.empty())
        components_.pop_back();
    // Popped one by one because the standard does not fix the order in which a vector destroys its
    // elements.
    while (!children_.empty())
        children_.pop_back();
}

Engine& SceneObject::engine() const {
    return scene_->engine();
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshHierarchy();
}

void SceneObject::refreshHierarchy() {
    const bool before = activeInHierarchy_;
    struct Walk {
        static void recompute(SceneObject& o) {
            const bool parentActive = o.parent_ == nullptr || o.parent_->activeInHierarchy_;
            // The parent's flag is already up to date here, as the walk goes downwards; building_
            // or destroying_ on one object therefore holds its whole subtree inactive.
            o.activeInHierarchy_ = o.activeSelf_ && parentActive && !o.building_ && !o.destroying_;
            for (auto& c : o.children_)
                recompute(*c);
        }
    };
    Walk::recompute(*this);
    // Everything below follows this object, so nothing changed when it did not.
    if (before == activeInHierarchy_) return;

    // Hooks see the whole subtree in its new state; they may change it again, and every
    // change makes its own walk, so each refresh here only has to catch up.
    std::vector<SceneObject*> objects;
    preorder(*this, objects);
    // Held as Refs because a hook may destroy a component further down the list; its Ref then
    // reads as none and is skipped.
    std::vector<Ref<Component>> comps;
    for (SceneObject* o : objects) {
        for (auto& c : o->components_)
            comps.emplace_back(c.get());
    }
    for (auto& ref : comps) {
        if (Component* c = ref.get()) c->refresh();
    }
}

std::vector<SceneObject*> SceneObject::children() const {
    std::vector<SceneObject*> out;
    out.reserve(children_.size());
    for (const auto& c : children_)
        out.push_back(c.get());
    return out;
}

SceneObject* SceneObject::child(std::size_t i) const {
    return i < children_.size() ? children_[i].get() : nullptr;
}

// A root's list is found through scene_, so parent_ and scene_ must still describe the list that
// holds the object. That is why callers detach before changing either.
std::vector<std::unique_ptr<SceneObject>>& SceneObject::siblings() const {
    return parent_ != nullptr ? parent_->children_ : scene_->roots_;
}

std::unique_ptr<SceneObject> SceneObject::detachFromSiblings() {
    auto& list = siblings();
    auto it =
        std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    list.erase(it);
    return self;
}

void SceneObject::setSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (auto& c : children_)
        c->setSceneRecursive(scene);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    if (destroying_ || (parent != nullptr && parent->destroying_)) {
        log().warn("setParent refused: \"{}\" or its new parent is being destroyed", name());
        return;
    }
    // Walking up from the new parent meets this object exactly when the move would close a cycle,
    // which would also leave the subtree owned by itself.
    for (const SceneObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) {
            log().warn("setParent refused: \"{}\" cannot go under itself or its own child", name());
            return;
        }
    }
    // Measured before the move, while the old parent chain still applies.
    const Vec3 worldPos = worldPosition();
    const Vec3 worldScl = worldScale();

    std::unique_ptr<SceneObject> self = detachFromSiblings();
    parent_ = parent;
    // Moving to the root keeps the current scene; moving under an object of another scene takes
    // the whole subtree there.
    Scene& target = parent != nullptr ? *parent->scene_ : *scene_;
    if (parent != nullptr) {
        parent->children_.push_back(std::move(self));
    } else {
        target.roots_.push_back(std::move(self));
    }
    if (&target != scene_) setSceneRecursive(target);

    if (keepWorldPosition) {
        const Vec3 ps = parent != nullptr ? parent->worldScale() : Vec3::one();
        // World scale 6 under a parent of world scale 2 gives local scale 3. At the root the
        // divisor is 1, so local equals world.
        localScale_ = {divideOr(worldScl.x, ps.x, localScale_.x),
                       divideOr(worldScl.y, ps.y, localScale_.y),
                       divideOr(worldScl.z, ps.z, localScale_.z)};
        setWorldPosition(worldPos);
    }
    refreshHierarchy();
}

int SceneObject::siblingIndex() const {
    const auto& list = siblings();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void SceneObject::setSiblingIndex(int i) {
    auto& list = siblings();
    const int last = static_cast<int>(list.size()) - 1;
    // The list holds at least this object, so last is never negative and the clamp range is valid.
    const int to = std::clamp(i, 0, last);
    const int from = siblingIndex();
    if (from == to) return;
    auto first = list.begin();
    if (from < to) {
        // Moving index 1 to 3 turns a b c d into a c d b; the objects between shift one place
        // forward.
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        // Moving index 3 to 1 turns a b c d into a d b c.
        std::rotate(first + to, first + from, first + from + 1);
    }
}

void SceneObject::setAsLastSibling() {
    setSiblingIndex(static_cast<int>(siblings().size()) - 1);
}

Vec3 SceneObject::worldPosition() const {
    Vec3 pos = localPosition_;
    for (const SceneObject* p = parent_; p != nullptr; p = p->parent_) {
        // Local 3 under a parent at 10 with scale 2 gives 10 + 2 * 3 = 16; each further parent is
        // applied to that result.
        pos = p->localPosition_ + Vec3::scale(p->localScale_, pos);
    }
    return pos;
}

Vec3 SceneObject::worldScale() const {
    Vec3 s = localScale_;
    for (const SceneObject* p = parent_; p != nullptr; p = p->parent_) {
        s = Vec3::scale(p->localScale_, s);
    }
    return s;
}

void SceneObject::setWorldPosition(Vec3 position) {
    if (parent_ == nullptr) {
        localPosition_ = position;
        return;
    }
    const Vec3 pp = parent_->worldPosition();
    const Vec3 ps = parent_->worldScale();
    // Undoes worldPosition for one step: world 16 under a parent at 10 with scale 2 gives (16 -
    // 10) / 2 = 3.
    localPosition_ = {divideOr(position.x - pp.x, ps.x, localPosition_.x),
                      divideOr(position.y - pp.y, ps.y, localPosition_.y),
                      divideOr(position.z - pp.z, ps.z, localPosition_.z)};
}

Component* SceneObject::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    components_.push_back(std::move(component));
    // Stored before the refresh, so hooks can already find the component on its owner. On an
    // inactive object it waits for refreshHierarchy.
    if (activeInHierarchy_) raw->refresh();
    return raw;
}

std::vector<Component*> SceneObject::components() const {
    std::vector<Component*> out;
    out.reserve(components_.size());
    for (const auto& c : components_)
        out.push_back(c.get());
    return out;
}

void SceneObject::collectComponents(std::vector<Component*>& out, bool includeInactive) const {
    // Leaving here skips the children too, which loses nothing: below an inactive object
    // everything is inactive.
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        out.push_back(c.get());
    for (const auto& c : children_)
        c->collectComponents(out, includeInactive);
}

SceneObject* SceneObject::createChild(std::string name) {
    auto made = std::unique_ptr<SceneObject>(new SceneObject(*scene_, std::move(name)));
    SceneObject* raw = made.get();
    raw->parent_ = this;
    raw->layer_ = layer_;
    raw->destroying_ = destroying_;
    // The child's own flag starts true, so it is active exactly when its parent is. Below a
    // template root still being built it starts inactive, and hooks of components added to it
    // wait.
    raw->activeInHierarchy_ = activeInHierarchy_;
    if (destroying_) raw->markDestroyRequested();
    children_.push_back(std::move(made));
    return raw;
}

SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* at = this;
    bool any = false;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b/" finds the same object as "a/b", while a path of
        // slashes alone leaves any false and answers nullptr.
        if (part.empty()) continue;
        any = true;
        const SceneObject* next = nullptr;
        for (const auto& c : at->children_) {
            if (c->name() == part) {
                next = c.get();
                // There is no backtracking: if two children are named "a" and only the second
                // holds "b", "a/b" answers nullptr.
                break;
            }
        }
        if (next == nullptr) return nullptr;
        at = next;
    }
    return any ? const_cast<SceneObject*>(at) : nullptr;
}

void SceneObject::destroy() {
    if (isBeingDestroyed() || destroying_) return;
    markDestroyRequested();
    detail::EngineCore::queueDestroy(*this);
}

void SceneObject::markPersistent() {
    if (parent_ != nullptr) {
        log().warn("markPersistent refused: \"{}\" is not a root object", name());
        return;
    }
    Scene& persistent = engine().persistentScene();
    if (scene_ == &persistent) return;
    // The active flag does not depend on the scene, so no refresh is needed, but every
    // descendant's scene_ must follow.
    std::unique_ptr<SceneObject> self = detachFromSiblings();
    persistent.roots_.push_back(std::move(self));
    setSceneRecursive(persistent);
}

bool SceneObject::isPersistent() const {
    return scene_ == &engine().persistentScene();
}

}  // namespace engine
