#pragma once

// SplashScene is all the app's first scene runs: on its first frame it asks the scene manager
// for the main scene. Without a scene manager it logs and does nothing.

#include "engine/scene/Component.hpp"

namespace Mub {

class SplashScene : public engine::Component {
  protected:
    void start() override;
};

}  // namespace Mub
