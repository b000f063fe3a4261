/*
 * Keeps builders by name and runs them on a fresh root. While a builder works, the root's
 * building_ flag holds the new tree inactive, so attached components get no refresh until the flag
 * is cleared.
 */
#include "engine/scene/Templates.hpp"

#include <exception>

#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/EngineCore.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

void Templates::add(std::string name, Builder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool Templates::has(const std::string& name) const {
    return builders_.contains(name);
}

std::vector<std::string> Templates::names() const {
    std::vector<std::string> out;
    out.reserve(builders_.size());
    for (const auto& [name, builder] : builders_)
        out.push_back(name);
    return out;
}

SceneObject* Templates::instantiate(const std::string& name, SceneObject* parent) {
    auto it = builders_.find(name);
    // An empty builder is treated like an unknown name, before any object is made.
    if (it == builders_.end() || !it->second) {
        log().warn("instantiate: no template named \"{}\"", name);
        return nullptr;
    }
    // Copied: the builder may register templates and invalidate the map entry.
    const Builder builder = it->second;
    SceneObject* root =
        parent != nullptr ? parent->createChild(name) : engine_.activeScene().createObject(name);
    root->building_ = true;
    root->refreshHierarchy();
    try {
        builder(*root);
    } catch (const std::exception& e) {
        log().error("instantiate: template \"{}\" failed to build: {}", name, e.what());
        // The half-built tree is removed at once instead of being queued for the end of the frame.
        detail::EngineCore::destroyObjectNow(*root, false);
        return nullptr;
    }
    root->building_ = false;
    // Inside another template's builder the parent is still inactive, so the hooks wait for the
    // outer root's refresh.
    root->refreshHierarchy();
    return root;
}

}  // namespace engine
