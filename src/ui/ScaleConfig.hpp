#pragma once

// ScaleConfig is the scene's switch for screen-size adaptation: ScaleResolution components
// scale only while it exists and is enabled, and only in constrained mode.

#include "core/Singleton.hpp"

namespace KepaEngine::Tools {

class ScaleConfig : public Singleton<ScaleConfig> {
  public:
    // Scale the interface down on screens narrower than its design.
    bool isContraint = false;
    bool isEnable = true;
};

}  // namespace KepaEngine::Tools
