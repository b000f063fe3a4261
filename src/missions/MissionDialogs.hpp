#pragma once

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace Mub {

class BoxManagerMission;

// Builds the mission dialog under `ui`, hidden until opened, and hands it to the HUD when there
// is one (its mission button shows from then on). Its row template is registered on `ui`'s
// engine when missing.
BoxManagerMission* buildMissionDialogs(engine::SceneObject& ui);

// Registers the template the mission list makes its rows from.
void registerMissionTemplates(engine::Engine& engine);

}  // namespace Mub
