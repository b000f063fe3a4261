#pragma once

#include <cstdint>

#include "engine/scene/Component.hpp"

namespace engine {

// A view onto the scene: which layers it shows, how much of the scene it covers and in which
// order it draws against other cameras. The renderer reads these; the game finds cameras by
// their object's name (the UI camera, the map camera).
//
// Owns nothing but its settings. The view is centred on the object's world position and is
// `orthographicSize` reference units from centre to top edge, so 960 shows the whole 1920-high
// reference screen.
class Camera : public Component {
  public:
    // Reference units from the centre of the view to its top edge.
    float orthographicSize = 960.0f;
    // Draw order among cameras: lower first.
    int depth = 0;
    // One bit per drawing layer shown (bit n for layer n); all layers by default.
    std::uint32_t cullingMask = 0xFFFFFFFFu;

    // Tells whether objects on `layer` are drawn by this camera (layers outside 0..31 never).
    bool showsLayer(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask & (1u << layer)) != 0;
    }
};

}  // namespace engine
