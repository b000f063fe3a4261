#pragma once

// UIElement is the panel every dialog opens and closes through (the dialogs call it their
// `container`): shown and closed at once, or with a short fade of its widget rectangle and an
// optional slide in from / out to a side of the screen, and raising the events designers wire
// to its life (enabled, disabled, started, shown, closing, two frames after enabling).
//
// Owns its running show/close sequence; the last show or close wins (the running one is
// killed first). The "widget rectangle" is the first Panel or Widget on the element's own
// object: that is what fades. Slides move the object's local x between its rest position
// (`cachePos`, taken when the component awakes) and one screen width to the left or right;
// the screen width is the game manager's `resolution.x` (1080 without a game manager).
//
// Stacking: an element with `stackAboveOpen` set (every standard dialog) that is enabled while
// other such elements are open draws above them: its panel, and the panels below it by the
// same amount, are raised just above the highest panel of the open ones. With none open it
// goes back to the depth it was built with, so the builders' depths stay the base order.
//
// Every show completes: `onCompleteTweenShow` fires once per show that is not overtaken by
// another show or close, at the end of the fade, of the slide (an element that only slides),
// or at once when nothing animates. A slide-only element is made fully opaque when shown, so
// coming back after an animated close (which fades it out) never leaves it invisible.

#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Routine.hpp"
#include "engine/tween/TweenHandle.hpp"
#include "engine/ui/Delegate.hpp"

namespace engine {
class AlphaTarget;
}

namespace KepaEngine::Tools {

class UIElement : public engine::Component {
  public:
    // Seconds of the alpha fade when showing and closing.
    static constexpr double kFadeSeconds = 0.25;
    // Seconds of the slide in or out.
    static constexpr double kSlideSeconds = 0.5;

    // Fade the element's alpha when showing and closing.
    bool _fadeAnimation = false;
    // Empty: no slide. Otherwise slide horizontally, from and to the right edge when the text
    // contains "Right", else the left edge.
    std::string _moveAnimation;
    // Draw above the other open dialogs when enabled (see Stacking above).
    bool stackAboveOpen = false;

    engine::Delegate<> onEnableEvent;
    engine::Delegate<> onDisableEvent;
    // Raised right after onEnableEvent, each time the element is enabled.
    engine::Delegate<> onStartEvent;
    // Raised once, when the component starts.
    engine::Delegate<> onInitEvent;
    // Raised once per enabling, at the late stage of the second frame counted from it.
    engine::Delegate<> onEnableLateFrameEvent;
    // Raised when an animated show() has finished.
    engine::Delegate<> onCompleteTweenShow;
    // Raised when an animated close begins, before anything has moved.
    engine::Delegate<> onStartClose;
    // Set by code; called right after onStartClose.
    std::function<void()> conCustomStartClose;

    // How many users asked to keep the element shown (showRelative / setActive(true, true)).
    int relative = 0;
    // The local position when the component awoke: the rest position of slides.
    engine::Vec3 cachePos;
    // The running show or close sequence, if any.
    engine::TweenHandle tween;
    // Frames left before onEnableLateFrameEvent.
    int isFirst = 2;

    // Tells whether showing and closing animate (fade set or a slide named).
    bool Animation() const { return _fadeAnimation || !_moveAnimation.empty(); }

    // Shows the element animated; onCompleteTweenShow fires when it is fully shown.
    virtual void show();
    // Closes the element animated (nothing happens when it is already inactive).
    virtual void close();
    // Shows at once (active, alpha 1, no event) when `imediately`; otherwise as show().
    virtual void showActive(bool imediately);
    // Makes the element active and plays the show animation; calls `pComplete` (may be
    // empty) once it is fully shown.
    virtual void showElement(std::function<void()> pComplete);
    // Closes at once (inactive, no event) when `imediately`; otherwise fades and slides out,
    // raising onStartClose and conCustomStartClose when the close begins.
    virtual void closeActive(bool imediately);

    // Shows at once (adding 1 to `relative` when `isRelative`), or takes 1 from `relative`
    // when `isRelative` and closes at once once it is 0 or less.
    void setActive(bool active, bool isRelative);
    // Makes the element active and adds 1 to `relative`.
    void showRelative();
    // Takes 1 from `relative`; makes the element inactive once it is 0 or less.
    void hideRelative();
    // Toggles the element's own active flag.
    void stepEnable();
    // Closes the element when it is active, shows it otherwise.
    void change();
    // Raises `pEvent` after `pDelay` seconds of game time (refused while inactive).
    void delayAction(double pDelay, std::function<void()> pEvent);
    // Does nothing; kept for the dialogs that call it.
    void resetTween() {}

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void lateUpdate() override;

    // Called every frame while live; empty here.
    virtual void DoUpdate() {}
    // Called once when the component starts, after onInitEvent; empty here.
    virtual void onStartElement() {}

  private:
    // Returns the first Panel or Widget on the element's object, or nullptr.
    engine::AlphaTarget* widgetRect() const;
    // Returns x of the side the element slides from and to.
    float offscreenX() const;
    // Raises the element's panels above the open stacking elements, or back to the base.
    void stackAboveOpenElements();
    engine::Routine delayRoutine(double seconds, std::function<void()> action);

    // The depth of the element's own panel when it was first enabled.
    std::optional<int> baseDepth_;
};

}  // namespace KepaEngine::Tools
