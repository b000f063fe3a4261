#pragma once

// CropCamera works out the part of the window a camera should draw in so the picture keeps
// the `realRatio` shape: a centred vertical band on a window wider than that shape, or, with
// cropY, a centred horizontal band on a taller one. The band is a normalised rectangle
// (0..1 of the window, x from the left, y from the bottom). The window is the root panel's
// view (the reference screen without one).

#include "engine/render/Rect.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Panel;
}

namespace KepaEngine::Tools {

class CropCamera : public engine::Component {
  public:
    engine::Ref<engine::Panel> root;
    engine::Vec2 realRatio{1080.0f, 1920.0f};
    bool cropY = false;
    bool isClearRender = false;
    // The band worked out last; the whole window until cropCamera finds a smaller one.
    engine::Rect rect{0.0f, 0.0f, 1.0f, 1.0f};

    // Works out `rect` for the current window; a shape or window without size keeps it whole.
    void cropCamera();
    // Clears the bars round the band to black (the window is cleared to it every frame).
    void clearRender();

  protected:
    void start() override;
};

}  // namespace KepaEngine::Tools
