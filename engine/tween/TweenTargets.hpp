#pragma once

// The properties a widget offers to tweens. A component that has an alpha, a colour or a fill
// amount implements the matching interface, and the fade / colour / fill tweens find it on
// its object; the tween code needs nothing else from the widget toolkit. An implementation
// must be a Component (or another engine Object) so the tween can tell when it is destroyed.
// Values handed to the setters are already clamped to [0, 1].

#include "engine/scene/Math.hpp"

namespace engine {

// Something with an opacity, 0 (invisible) to 1 (opaque).
class AlphaTarget {
  public:
    virtual ~AlphaTarget() = default;
    virtual float alpha() const = 0;
    virtual void setAlpha(float alpha) = 0;
};

// Something drawn in a colour (tint).
class ColorTarget {
  public:
    virtual ~ColorTarget() = default;
    virtual Color color() const = 0;
    virtual void setColor(Color color) = 0;
};

// Something drawn partly filled, 0 (empty) to 1 (full): a progress bar, a radial timer.
class FillTarget {
  public:
    virtual ~FillTarget() = default;
    virtual float fillAmount() const = 0;
    virtual void setFillAmount(float amount) = 0;
};

}  // namespace engine
