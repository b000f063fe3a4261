#pragma once

namespace engine {
class SceneObject;
}

namespace Mub {

class BoxWheelFortune;

// Builds the wheel of fortune under `ui`, hidden until opened: the machine with its three
// reels of seven symbol windows (the middle one, the fourth, on the pay line), the prize
// under it, the ticket, crystal and advertisement buttons, the coin effects and the layer
// creature prizes fly in. Hands it to the HUD when there is one.
BoxWheelFortune* buildBoxWheelFortune(engine::SceneObject& ui);

}  // namespace Mub
