#pragma once

// The on-screen side of a TimeListener: a label that counts down one timer ("0H 4M 59S"),
// built in one call so every timed icon and offer row shows its time the same way.

#include <functional>
#include <string>

#include "engine/scene/Math.hpp"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

namespace Mub {

class TimeListener;

// The parts of a time label.
struct TimeListenerLabel {
    engine::Label* label = nullptr;
    // Sits on `owner` (the object hidden and destroyed when the timer cannot tick).
    TimeListener* listener = nullptr;
};

// Adds a label `name` under `owner` at `at` and a TimeListener on `owner` that writes the time
// left on the timer `listenID` into it and calls `onTimeOut` (may be empty) when the timer is
// removed. The listener takes its settings before it is enabled, so a timer that does not
// exist (or belongs to another zone) removes `owner` at once, as TimeListener does.
TimeListenerLabel addTimeListenerLabel(engine::SceneObject& owner, const std::string& name,
                                       const std::string& listenID, engine::Vec2 at,
                                       engine::Vec2 size, float fontSize, int depth,
                                       std::function<void()> onTimeOut);

}  // namespace Mub
