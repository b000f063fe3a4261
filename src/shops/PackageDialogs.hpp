#pragma once

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace Mub {

// Builds the starter kit's dialog (BoxPackageInApp) under `ui`, hidden until opened, and
// hands it to the HUD (its offer icons) and the new-creature box (the first sixth kind)
// when they are there. Its templates are registered on `ui`'s engine when missing.
void buildPackageDialogs(engine::SceneObject& ui);

// Registers the templates the starter kit's dialog is made of: the kit's model and the cells
// of its contents.
void registerPackageTemplates(engine::Engine& engine);

}  // namespace Mub
