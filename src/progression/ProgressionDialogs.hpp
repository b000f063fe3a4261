#pragma once

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace Mub {

// Builds the new-creature box, the new-era box, the era choice and the creature album under
// `ui`, hidden until opened. Their list entries' templates are registered on `ui`'s engine
// when missing.
void buildProgressionDialogs(engine::SceneObject& ui);

// Registers the templates the progression dialogs make objects from: "EraPreview/<leader>"
// for every era of the catalogue (the era's 600 x 420 preview picture "Previews/<leader>")
// and the dialogs' list entries.
void registerProgressionTemplates(engine::Engine& engine);

}  // namespace Mub
