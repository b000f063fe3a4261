#pragma once

// BoxUnlockZone asks before a zone is bought: the zone's picture and name, the coins it costs
// and that the player starts there from its first egg. Its button runs the purchase handed to
// show(); closing it any other way buys nothing.
//
// A standard dialog built hidden beside the zone chooser; it holds weak links to its widgets
// and the pending purchase only while it is open.

#include <functional>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Label;
class SceneObject;
class Sprite;
}  // namespace engine

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class ZoneObject;

class BoxUnlockZone : public engine::Component {
  public:
    // Depth of the box's panel: above the zone chooser.
    static constexpr int kPanelDepth = 45;

    engine::Ref<KepaEngine::Tools::UIElement> container;
    engine::Ref<engine::Sprite> picture;
    engine::Ref<engine::Label> zoneName;
    engine::Ref<engine::Label> message;
    engine::Ref<engine::Label> price;

    // Opens the box for `zone`; `unlock` runs (once) when the player confirms.
    void show(const ZoneObject& zone, std::function<void()> unlock);
    // Closes the box and runs the purchase; nothing when none is pending.
    void confirm();
    // Drops the pending purchase (the box closes without one).
    void forgetPurchase() { unlock_ = nullptr; }
    // Tells whether the box is open.
    bool isOpen() const;

  private:
    std::function<void()> unlock_;
};

// Builds the hidden confirmation under `parent`.
BoxUnlockZone* buildBoxUnlockZone(engine::SceneObject& parent);

}  // namespace Mub
