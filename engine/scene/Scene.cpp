/*
 * Creates, lists and looks up the root objects that a scene owns through unique_ptr, and tears
 * them down through EngineCore when the scene ends. Deeper path steps are handed to the matching
 * root's own find.
 */
#include "engine/scene/Scene.hpp"

#include "engine/scene/EngineCore.hpp"

namespace engine {

// Objects still here get their onDestroy like any other, so no component outlives its
// place in the engine's update order.
Scene::~Scene() {
    detail::EngineCore::destroyAllRoots(*this);
}

SceneObject* Scene::createObject(std::string name) {
    auto made = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject* raw = made.get();
    // Set directly, since a new root has no parent to follow and no components to refresh.
    raw->activeInHierarchy_ = true;
    roots_.push_back(std::move(made));
    return raw;
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_)
        out.push_back(r.get());
    return out;
}

SceneObject* Scene::find(std::string_view path) const {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    if (first.empty()) return nullptr;
    for (const auto& r : roots_) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        const std::string_view rest = path.substr(slash + 1);
        // Only slashes remain, as in "hud//"; SceneObject::find would answer nullptr for them, so
        // the root itself is returned here.
        if (rest.find_first_not_of('/') == std::string_view::npos) return r.get();
        return r->find(rest);
    }
    return nullptr;
}

}  // namespace engine
