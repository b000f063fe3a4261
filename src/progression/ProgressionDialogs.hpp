#pragma once

namespace engine {
class SceneObject;
}

namespace Mub {

// Builds the new-creature box, the new-era box, the era choice and the creature album under
// `ui`, hidden until opened.
void buildProgressionDialogs(engine::SceneObject& ui);

}  // namespace Mub
