#pragma once

namespace engine {
class SceneObject;
}

namespace Mub {

class HUDManager;

// Builds the evolution-bonus offer and the evolution pack under `ui`, hidden until opened,
// and hands them to `hud` (the offer after its cool-down, the pack behind its button).
void buildEvolutionDialogs(engine::SceneObject& ui, HUDManager* hud);

}  // namespace Mub
