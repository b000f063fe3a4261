/*
 * Lets several callers hide the same object without one of them showing it while another still
 * wants it hidden. Each object has a list of reasons, found by its instance ID in a store reached
 * through the engine. Passing false adds a reason, passing true takes it away, and the object
 * shows once none is left.
 */
#include "progression/ActiveObjectReasons.hpp"

#include <algorithm>

#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"

namespace Mub {

ActiveObjectReasons::ActiveObjectReasons(engine::Engine& /*engine*/) {}

ActiveObjectReasons& ActiveObjectReasons::of(engine::Engine& engine) {
    return engine.extension<ActiveObjectReasons>();
}

void ActiveObjectReasons::ActiveObject(engine::SceneObject* object, const std::string& reason,
                                       bool active) {
    // Drops entries whose object is gone, on every call, even one with a null object.
    std::erase_if(markActiveObject, [](const auto& kv) { return !kv.second.object; });
    if (object == nullptr) return;
    Entry& entry = markActiveObject[object->instanceId()];
    entry.object = object;
    auto& reasons = entry.reasons;
    const auto held = std::find(reasons.begin(), reasons.end(), reason);
    if (!active) {
        // A repeated reason is listed once, so a single release undoes it.
        if (held == reasons.end()) reasons.push_back(reason);
        if (object->activeSelf()) object->setActive(false);
        return;
    }
    if (held != reasons.end()) reasons.erase(held);
    // With "a" and "b" held, releasing "a" keeps the object hidden and releasing "b" shows it.
    // Releasing a reason that was never held also shows an inactive object if its list is empty.
    if (object->activeSelf() != reasons.empty()) object->setActive(reasons.empty());
}

std::vector<std::string> ActiveObjectReasons::reasonsOf(const engine::SceneObject& object) const {
    const auto it = markActiveObject.find(object.instanceId());
    if (it == markActiveObject.end() || !it->second.object) return {};
    return it->second.reasons;
}

}  // namespace Mub
