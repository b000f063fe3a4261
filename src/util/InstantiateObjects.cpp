#include "util/InstantiateObjects.hpp"

#include "engine/scene/Engine.hpp"
#include "engine/scene/Templates.hpp"

namespace KepaEngine::Tools {

void InstantiateObjects::excute() {
    auto& templates = engine().templates();
    // Copied: a template's builder might edit this component's list.
    const auto names = _objects;
    for (const auto& name : names)
        templates.instantiate(name, nullptr);
}

}  // namespace KepaEngine::Tools
