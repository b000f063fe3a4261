#pragma once

namespace engine {
class SceneObject;
}  // namespace engine

namespace Mub {

// Builds the VIP box (BoxVip) under `ui`, hidden until opened, hands it to the HUD and gives
// the HUD's VIP button its member look (a glow while the player is a member).
void buildVipDialogs(engine::SceneObject& ui);

}  // namespace Mub
