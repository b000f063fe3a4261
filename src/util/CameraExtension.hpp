#pragma once

#include <string>

namespace engine {
class Camera;
}

namespace KepaEngine::Tools {

// Finds a camera by the name of its object.
class CameraExtension {
  public:
    // Returns the first live camera (enabled, object active) of the current engine whose
    // object is named `name`; none when there is no such camera or no engine.
    static engine::Camera* getCameraByName(const std::string& name);
};

}  // namespace KepaEngine::Tools
