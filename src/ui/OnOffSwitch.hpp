#pragma once

// OnOffSwitch is a two-state switch (the settings' sound, music and vibration): a click on
// its button flips it, its picture shows the state, and onChange tells listeners the new
// value. Put it on an object with a Button; the picture is the Sprite `target` (the
// button's own target when unset).
//
// Setting the value in code may notify or not; a value that does not change never
// notifies. The picture is also made the button's normal picture, so pressing the switch
// does not bring back the old state's picture.

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Delegate.hpp"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

namespace KepaEngine::Tools {

class OnOffSwitch : public engine::Component {
  public:
    // Picture addresses of the two states.
    std::string onSprite;
    std::string offSprite;
    // The sprite that shows the state.
    engine::Ref<engine::Sprite> target;
    // Raised with the new value each time it changes with notification.
    engine::Delegate<bool> onChange;

    // Returns the state (on at first).
    bool value() const { return value_; }
    // Sets the state and shows it; raises onChange when it changed and `notify`.
    void set(bool value, bool notify);
    // Flips the state, with notification (what a click does).
    void toggle() { set(!value_, true); }

  protected:
    void awake() override;
    void onDestroy() override;

  private:
    void showState();

    bool value_ = true;
    engine::Ref<engine::Button> button_;
    engine::Delegate<>::Id clickId_ = 0;
};

}  // namespace KepaEngine::Tools
