#pragma once

// Helpers over the widget toolkit that item pictures use everywhere.

#include "engine/scene/Math.hpp"

namespace engine {
class Sprite;
}

namespace KepaEngine::Tools {

class UiToolkitExtension {
  public:
    // Sizes `sprite` to its picture's native size fitted inside a claim.x x claim.y box,
    // keeping the picture's aspect (height first, then narrowed to the width), in whole
    // units; the object's scale is left as it was. Leaves the size alone when the picture's
    // size is unknown or empty, or the box is empty.
    static void MakePixelPerfectClaimIn(engine::Sprite* sprite, engine::Vec2 claim);
};

}  // namespace KepaEngine::Tools
