#pragma once

// ScaleResolution shrinks a piece of interface designed for `defaultResolution` so it fits the
// width of the window its panel draws on, when the design is wider than the window. It acts
// once, when it starts, and only when the scene's ScaleConfig exists (it is never made for
// this), is enabled and is in constrained mode; in every other case it leaves the scale alone.

#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Panel;
}

namespace KepaEngine::Tools {

class ScaleResolution : public engine::Component {
  public:
    engine::Vec2 defaultResolution{1080.0f, 1920.0f};
    // The interface's root panel; its view is the window (the reference screen without one).
    engine::Ref<engine::Panel> panel;
    bool scalePlatform = false;

    // Returns the factor the object would be scaled by now, or none when it would not be.
    float scaleFactor() const;

  protected:
    void start() override;
};

}  // namespace KepaEngine::Tools
