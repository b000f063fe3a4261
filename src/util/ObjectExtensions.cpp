/*
 * Walks object trees and lists to set layers, find inactive objects and collect component types.
 * The types from getAllComponentStringType can go to convertStrings, which turns each into a
 * readable class name.
 */
#include "util/ObjectExtensions.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace KepaEngine::Tools::ObjectExtensions {

void SetLayerRecursively(engine::SceneObject* object, int layer) {
    if (object == nullptr) return;
    object->setLayer(layer);
    for (engine::SceneObject* child : object->children())
        SetLayerRecursively(child, layer);
}

engine::SceneObject* findInActiveObject(const std::vector<engine::SceneObject*>& list) {
    for (engine::SceneObject* object : list) {
        if (object != nullptr && !object->activeSelf()) return object;
    }
    return nullptr;
}

std::vector<std::type_index> getAllComponentStringType(const engine::SceneObject* object) {
    std::vector<std::type_index> types;
    if (object == nullptr) return types;
    for (engine::Component* component : object->components()) {
        // Dereferencing makes typeid report the component's dynamic type; the pointer itself would
        // give the same type for each.
        types.emplace_back(typeid(*component));
    }
    return types;
}

namespace {

// "Mub::HUD::Coins<int>" -> "Coins<int>": the class's own name, as designers know it.
std::string shortName(const std::type_index& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free. On failure
    // the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    const auto templateStart = name.find('<');
    // Searching back from the first '<' ignores "::" inside template arguments: in "A::B<C::D>"
    // the '<' is at 4 and the match at 1, so three characters go and "B<C::D>" stays.
    const auto cut = name.rfind("::", templateStart);
    if (cut != std::string::npos && (templateStart == std::string::npos || cut < templateStart)) {
        name.erase(0, cut + 2);
    }
    return name;
}

}  // namespace

std::vector<std::string> convertStrings(const std::vector<std::type_index>& types) {
    std::vector<std::string> names;
    names.reserve(types.size());
    for (const auto& type : types)
        names.push_back(shortName(type));
    return names;
}

}  // namespace KepaEngine::Tools::ObjectExtensions
