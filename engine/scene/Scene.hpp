#pragma once

// A Scene holds root objects (and, through them, every object of a screen of the game). The
// engine owns two at a time: the active scene, replaced by each scene load, and the
// persistent scene, which holds the objects marked persistent and is never unloaded.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneObject.hpp"

namespace engine {

class Engine;

namespace detail {
class EngineCore;
}

class Scene {
  public:
    Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // Returns the name the scene was registered (or loaded) under.
    const std::string& name() const { return name_; }
    // Returns the engine that owns the scene.
    Engine& engine() const { return engine_; }

    // Makes an active root object named name, last among the roots; its components'
    // hooks run as they are added.
    SceneObject* createObject(std::string name);
    // Returns the root objects in order, as a snapshot.
    std::vector<SceneObject*> roots() const;
    // Returns the number of root objects.
    std::size_t rootCount() const { return roots_.size(); }
    // Finds an object by path from the roots ("root/child/grandchild"), active or not;
    // nullptr when there is none.
    SceneObject* find(std::string_view path) const;

    // Returns the first T in the scene (roots in order, depth first), skipping inactive
    // objects unless includeInactive; nullptr when none.
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    // Returns every T in the scene, in the same order and with the same rule.
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

  private:
    friend class SceneObject;
    friend class detail::EngineCore;

    Engine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

template <class T>
T* Scene::findObjectOfType(bool includeInactive) const {
    for (const auto& r : roots_) {
        if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& r : roots_) {
        auto part = r->getComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

}  // namespace engine
