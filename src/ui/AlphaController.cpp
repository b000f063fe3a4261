/*
 * Remembers the value even with no target, then passes it to whichever of widget and panel exists.
 */
#include "ui/AlphaController.hpp"

#include "engine/ui/Panel.hpp"
#include "engine/ui/Widget.hpp"

namespace KepaEngine::Tools {

void AlphaController::Alpha(float value) {
    _currentAlpha = value;
    if (engine::Widget* w = _widget.get()) w->setAlpha(value);
    if (engine::Panel* p = _panel.get()) p->setAlpha(value);
}

}  // namespace KepaEngine::Tools
