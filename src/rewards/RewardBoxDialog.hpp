#pragma once

// Puts the reward roulette ("Lucky Gift") together: its board of prize cells, the line that
// says what to do and what was won, the spin button, and the touch catcher over every dialog
// whose layer the prizes fly in.

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace Mub {

class BoxRewardADS;
class HUDManager;

// The template the roulette's cells are made from.
inline constexpr const char* kRewardBoxCellTemplate = "Rewards/ItemPackRewardADS";

// Registers the cell template on `engine` when it is missing.
void registerRewardBoxTemplates(engine::Engine& engine);

// Builds the roulette under `ui`, hidden until a watched advertisement opens it, and hands it
// to `hud` (may be none).
BoxRewardADS* buildBoxRewardADS(engine::SceneObject& ui, HUDManager* hud);

}  // namespace Mub
