#pragma once

// SceneObject is a node of a scene: name, active flag, parent and ordered children, drawing
// layer, local position and scale (y up, no rotation), and its components, which it owns.
// Its scene owns root objects; a parent owns its children. Make objects with
// Scene::createObject or createChild, never with new.
//
// Contract:
// - activeInHierarchy is activeSelf of the object and all its parents; flipping it calls
//   awake / onEnable / onDisable on every component below, parents before children.
// - destroy() is deferred to the end of the frame; children and components go with it.
//   Until then the object keeps working; afterwards every Ref to it reads as none.
// - Lookups never fail loudly: a missing component or path answers nullptr / empty.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Object.hpp"

namespace engine {

class Engine;
class Scene;
class Templates;

namespace detail {
class EngineCore;
// Set while addComponent constructs a component, so its constructor already has an owner.
extern thread_local SceneObject* constructingOwner;
}  // namespace detail

class SceneObject final : public Object {
  public:
    ~SceneObject() override;

    // Switches the object on or off; components below follow as their liveness changes.
    void setActive(bool active);
    // Returns the object's own flag.
    bool activeSelf() const { return activeSelf_; }
    // Tells whether this object and every parent are active.
    bool activeInHierarchy() const { return activeInHierarchy_; }

    // Returns the parent, or nullptr for a root object.
    SceneObject* parent() const { return parent_; }
    // Returns the children in order, as a snapshot that is safe to walk while changing them.
    std::vector<SceneObject*> children() const;
    // Returns the number of children.
    std::size_t childCount() const { return children_.size(); }
    // Returns child i, or nullptr when i is out of range.
    SceneObject* child(std::size_t i) const;
    // Moves the object under parent (nullptr: to the root of its scene), as last child. With
    // keepWorldPosition the world position and scale stay, otherwise the local ones do.
    // Refused (logged) for the object itself, one of its descendants, or while destroying.
    void setParent(SceneObject* parent, bool keepWorldPosition = false);
    // Returns the index among the parent's children (or the scene's roots).
    int siblingIndex() const;
    // Moves the object to index i among its siblings; i is clamped to the valid range.
    void setSiblingIndex(int i);
    // Moves the object to the end of its siblings (drawn last among them).
    void setAsLastSibling();
    // Moves the object to the front of its siblings.
    void setAsFirstSibling() { setSiblingIndex(0); }

    // Returns the drawing layer (0 by default; children made with createChild inherit it).
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    // Returns the position relative to the parent, in the parent's units.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 position) { localPosition_ = position; }
    // Returns the scale relative to the parent (1, 1, 1 by default).
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale) { localScale_ = scale; }
    // Returns the position in scene units, combining every parent's position and scale.
    Vec3 worldPosition() const;
    // Moves the object to a position in scene units; an axis a parent scales to 0 keeps its
    // local value.
    void setWorldPosition(Vec3 position);
    // Returns the scale in scene units (the product of every parent's local scale).
    Vec3 worldScale() const;

    // Makes a T(args...), attaches it and, on an object active in the hierarchy, runs its
    // awake and onEnable at once; start comes at the next start stage.
    template <class T, class... Args>
    T* addComponent(Args&&... args);
    // Returns the first component of type T (or derived from it) on this object, or nullptr.
    template <class T>
    T* getComponent() const;
    // Returns every component of type T on this object, in order of addition.
    template <class T>
    std::vector<T*> getComponents() const;
    // Returns the first T on this object or below (depth first), skipping inactive objects
    // unless includeInactive; nullptr when none.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    // Returns every T on this object and below (depth first), with the same rule.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // Returns the first T on this object or its parents, nearest first, active or not.
    template <class T>
    T* getComponentInParent() const;
    // Returns the components as a snapshot, in order of addition.
    std::vector<Component*> components() const;

    // Makes an active child named name, last among the children, on this object's layer.
    SceneObject* createChild(std::string name);
    // Finds a descendant by a relative path of names ("a/b/c"), active or not; the first
    // match at each step wins; nullptr when there is none. An empty path answers nullptr.
    SceneObject* find(std::string_view path) const;

    // Asks for this object, its children and components to be destroyed at the end of the
    // frame. Repeated calls do nothing more.
    void destroy();
    // Moves this root object to the persistent scene so it survives scene loads. Refused
    // (logged) for an object with a parent.
    void markPersistent();
    // Tells whether the object lives in the persistent scene.
    bool isPersistent() const;

    // Returns the scene that holds the object.
    Scene& scene() const { return *scene_; }
    // Returns the engine of the object's scene.
    Engine& engine() const;

  private:
    friend class Scene;
    friend class Component;
    friend class detail::EngineCore;
    friend class Templates;

    SceneObject(Scene& scene, std::string name);

    Component* attach(std::unique_ptr<Component> component);
    std::vector<std::unique_ptr<SceneObject>>& siblings() const;
    std::unique_ptr<SceneObject> detachFromSiblings();
    void setSceneRecursive(Scene& scene);
    // Recomputes activeInHierarchy below this object, then brings every component in line.
    void refreshHierarchy();
    void collectComponents(std::vector<Component*>& out, bool includeInactive) const;

    Scene* scene_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{};
    Vec3 localScale_ = Vec3::one();
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool building_ = false;    // inside a template builder: hooks wait until it is built
    bool destroying_ = false;  // the engine is carrying out its destroy
};

template <class T, class... Args>
T* SceneObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "addComponent needs a Component type");
    SceneObject* previous = detail::constructingOwner;
    detail::constructingOwner = this;
    std::unique_ptr<T> made;
    try {
        made = std::make_unique<T>(std::forward<Args>(args)...);
    } catch (...) {
        detail::constructingOwner = previous;
        throw;
    }
    detail::constructingOwner = previous;
    T* raw = made.get();
    attach(std::move(made));
    return raw;
}

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& c : children_) {
        if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    collectComponents(all, includeInactive);
    std::vector<T*> out;
    for (Component* c : all) {
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
        if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace engine
