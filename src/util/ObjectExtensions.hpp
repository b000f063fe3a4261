#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"

// Look-ups and small edits over scene objects that the dialogs, the map and the HUD share.
//
// Interfaces: in this code base an interface is an abstract class with no data that a
// component also derives from (say `class IDropTarget { public: virtual ~IDropTarget();
// virtual void onDrop(...) = 0; }`). Asking GetInterface for a type that is not one is caught
// when compiling ("Specified type is not an interface!"), not when running.
//
// A null object is allowed everywhere and answers none / does nothing.

namespace KepaEngine::Tools::ObjectExtensions {

// Checked at compile time by the interface look-ups below.
template <class T>
inline constexpr bool isInterface =
    std::is_class_v<T>&& std::is_abstract_v<T> && !std::is_base_of_v<engine::Object, T>;

// Returns the object's own T when `includeSelf` and it has one, else the first T on its
// parents, nearest first; none at the root.
template <class T>
T* GetComponentInParents(const engine::SceneObject* object, bool includeSelf) {
    if (object == nullptr) return nullptr;
    if (includeSelf) {
        if (T* own = object->getComponent<T>()) return own;
    }
    for (const engine::SceneObject* up = object->parent(); up != nullptr; up = up->parent()) {
        if (T* found = up->getComponent<T>()) return found;
    }
    return nullptr;
}

// Returns the object's components that implement interface T, in order of addition.
template <class T>
std::vector<T*> GetInterfaces(const engine::SceneObject* object) {
    static_assert(isInterface<T>, "Specified type is not an interface!");
    if (object == nullptr) return {};
    return object->getComponents<T>();
}

// Returns the object's first component that implements interface T, or none.
template <class T>
T* GetInterface(const engine::SceneObject* object) {
    static_assert(isInterface<T>, "Specified type is not an interface!");
    if (object == nullptr) return nullptr;
    return object->getComponent<T>();
}

// Returns the components implementing interface T on the object and below it (depth first),
// skipping inactive objects unless `includeInactive`.
template <class T>
std::vector<T*> GetInterfacesInChildren(const engine::SceneObject* object,
                                        bool includeInactive = false) {
    static_assert(isInterface<T>, "Specified type is not an interface!");
    if (object == nullptr) return {};
    return object->getComponentsInChildren<T>(includeInactive);
}

// Puts the object and every descendant on drawing layer `layer`.
void SetLayerRecursively(engine::SceneObject* object, int layer);

// Tells whether x is none or an engine object that has been destroyed. A raw pointer is only
// safe to ask about within the frame it was read; keep a Ref across frames.
template <class T>
bool IsDestroyed(const T* x) {
    return engine::isDestroyed(x);
}
template <class T>
bool IsDestroyed(const engine::Ref<T>& x) {
    return engine::isDestroyed(x);
}

// Walks `list` from its end: removes every element `matchClean` accepts and returns the first
// element (from the end) that `match` accepts, stopping there; T{} (none) when none matches.
// Cleaning is asked first, so an element both accept is removed, not returned.
template <class T>
T FindAndClean(std::vector<T>& list, const std::function<bool(const T&)>& match,
               const std::function<bool(const T&)>& matchClean) {
    for (std::size_t i = list.size(); i-- > 0;) {
        if (matchClean && matchClean(list[i])) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (match && match(list[i])) return list[i];
    }
    return T{};
}

// Returns the first object of `list` that is switched off itself, or none. Pools use it to
// find a free object.
engine::SceneObject* findInActiveObject(const std::vector<engine::SceneObject*>& list);

// Returns the types of the object's components, in order of addition.
std::vector<std::type_index> getAllComponentStringType(const engine::SceneObject* object);
// Returns the class names (without namespaces) of `types`, in the same order.
std::vector<std::string> convertStrings(const std::vector<std::type_index>& types);

}  // namespace KepaEngine::Tools::ObjectExtensions
