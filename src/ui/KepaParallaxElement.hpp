#pragma once

// KepaParallaxElement is one element of a scrolling strip (a symbol of a reel). Its strip
// places it; when it wraps round from one end of the strip to the other it raises
// _onOutSide, which the reels bind to drawing a new random symbol.

#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Delegate.hpp"

namespace KepaEngine::Tools {

class KepaParallax;

class KepaParallaxElement : public engine::Component {
  public:
    engine::Vec2 sizeElement{100.0f, 100.0f};
    engine::Delegate<> _onOutSide;
    engine::Delegate<> _onStartMove;
    // The rest position as a fraction of the strip (0 bottom, 1 top).
    float offsetElement = 0.0f;
    // The fraction it was placed at last.
    float oldOffset = 0.0f;
    int index = 0;
    engine::Ref<KepaParallax> parrent;

    // Raises _onOutSide, then onOutSide(): the element wrapped round the strip.
    void outSide() {
        _onOutSide();
        onOutSide();
    }
    // Raises _onStartMove, then onStartMove().
    void startMove() {
        _onStartMove();
        onStartMove();
    }

  protected:
    virtual void onOutSide() {}
    virtual void onStartMove() {}
};

}  // namespace KepaEngine::Tools
