#pragma once

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace Mub {

// Builds the reward dialogs under `ui`, hidden until opened, and hands them to the HUD when
// there is one. Their cell templates are registered on `ui`'s engine when missing.
void buildRewardDialogs(engine::SceneObject& ui);

// Registers the templates the reward dialogs make their cells from.
void registerRewardTemplates(engine::Engine& engine);

}  // namespace Mub
