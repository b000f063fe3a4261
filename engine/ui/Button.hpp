#pragma once

// Button makes a touchable object (it needs a collider) click: a press darkens its target
// widget, a release over it raises onClicked, and a disabled button shows its disabled tint
// and neither darkens nor clicks. The target is the widget on the button's object, else the
// first one below it, unless set.
//
// Contract:
// - Tints change the target's red, green and blue only; its alpha stays whatever fades make
//   it. They blend over `duration` seconds of real time (0: at once).
// - The normal colour is the target's own colour when the button first finds its target,
//   unless set before; the same goes for the normal sprite when the target is a Sprite. A
//   state sprite left empty shows the normal one.
// - A disabled button still takes the touch (nothing under it is hit); it only refuses to
//   click. Switch its collider off to let touches through.
// - Hiding a pressed button forgets the press, so it comes back in its normal tint; so does a
//   press that turns into a drag (a button in a scrolling list does not stay dark while the
//   list moves under the finger).

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Delegate.hpp"
#include "engine/ui/PointerHandler.hpp"

namespace engine {

class Widget;

enum class ButtonState { Normal, Pressed, Disabled };

class Button : public Component, public PointerHandler {
  public:
    // Raised on every click of an enabled button.
    Delegate<> onClicked;

    // Tells whether the button clicks (true by default).
    bool interactable() const { return interactable_; }
    // Enables or disables the button; its tint follows.
    void setInteractable(bool interactable);
    // Returns the state shown now.
    ButtonState state() const;

    // Returns the widget that is tinted, finding it on first use; nullptr when there is none.
    Widget* target();
    // Tints `widget` from now on (nullptr: find one again).
    void setTarget(Widget* widget);

    Color normalColor();
    // Sets the colour of the normal state (and shows it now when in that state).
    void setNormalColor(Color color);
    Color pressedColor() const { return pressedColor_; }
    void setPressedColor(Color color);
    Color disabledColor() const { return disabledColor_; }
    void setDisabledColor(Color color);
    // Seconds a change of tint takes (0: at once).
    double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds > 0.0 ? seconds : 0.0; }

    const std::string& normalSprite();
    // Sets the picture of the normal state (and shows it now when in that state).
    void setNormalSprite(std::string address);
    const std::string& pressedSprite() const { return pressedSprite_; }
    void setPressedSprite(std::string address);
    const std::string& disabledSprite() const { return disabledSprite_; }
    void setDisabledSprite(std::string address);

    void onPress(bool pressed) override;
    void onClick() override;
    void onPressDragged() override;

  protected:
    void onDisable() override;
    void update() override;

  private:
    // Finds the target and remembers its normal colour and sprite, once.
    void resolve();
    // Shows the look of the current state, blended or at once.
    void applyState(bool instantly);

    Ref<Widget> target_;
    bool resolved_ = false;
    bool interactable_ = true;
    bool pressed_ = false;
    bool normalColorSet_ = false;
    bool normalSpriteSet_ = false;
    Color normalColor_ = Color::white();
    Color pressedColor_{0.72f, 0.72f, 0.72f, 1.0f};
    Color disabledColor_{0.5f, 0.5f, 0.5f, 1.0f};
    double duration_ = 0.15;
    std::string normalSprite_;
    std::string pressedSprite_;
    std::string disabledSprite_;
    // The blend under way.
    Color from_;
    Color to_;
    double elapsed_ = 0.0;
    bool blending_ = false;
};

}  // namespace engine
