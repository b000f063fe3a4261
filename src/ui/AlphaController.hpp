#pragma once

// AlphaController drives a widget's and a panel's transparency with one value, so an
// animation (a tween of Alpha) fades both together. Either may be missing.

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/tween/TweenTargets.hpp"

namespace engine {
class Panel;
class Widget;
}  // namespace engine

namespace KepaEngine::Tools {

class AlphaController : public engine::Component, public engine::AlphaTarget {
  public:
    engine::Ref<engine::Widget> _widget;
    engine::Ref<engine::Panel> _panel;
    float _currentAlpha = 1.0f;

    // Returns the value last set (1 at first).
    float Alpha() const { return _currentAlpha; }
    // Stores `value` and sets it as the alpha of the widget and of the panel, each if present.
    void Alpha(float value);

    float alpha() const override { return Alpha(); }
    void setAlpha(float value) override { Alpha(value); }
};

}  // namespace KepaEngine::Tools
