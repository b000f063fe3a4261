#pragma once

// ScrollView lets the finger slide the content under a clipping panel: a drag on any object
// below it (or on its own collider) moves the content, a release lets it glide on with the
// finger's speed and slow down, and content pulled past its ends springs back until its
// edges meet the window's again.
//
// Set-up: put the ScrollView on the panel's object. Scrolling moves that object and shifts
// the panel's clip offset the other way, so the window stays put on screen and everything
// below the object slides under it — so keep the window's own frame and background on another
// object. (A ScrollView on an object below its panel simply moves that object.) The content is
// every live widget below the scroll view's object, unless a recycling layout provides the bounds
// of its whole virtual list.
//
// Contract:
// - Everything is in reference units and real time (menus keep scrolling while the game is
//   paused); momentum loses `deceleration` of its speed per second (exponentially), springs
//   close `springStrength` of the gap per second.
// - Content smaller than the window rests with its top (vertical) or left (horizontal) edge on
//   the window's.
// - Without MomentumAndSpring, content never leaves its bounds; with it, a drag beyond an end
//   moves at half speed and springs back on release.
// - A press anywhere on the scroll view stops it where it is.

#include <functional>
#include <optional>

#include "engine/render/Rect.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/ui/Delegate.hpp"
#include "engine/ui/PointerHandler.hpp"

namespace engine {

class Panel;

enum class ScrollMovement { Horizontal, Vertical, Unrestricted };
enum class DragEffect { None, Momentum, MomentumAndSpring };

class ScrollView : public Component, public PointerHandler {
  public:
    using BoundsProvider = std::function<std::optional<Rect>()>;

    ScrollMovement movement = ScrollMovement::Vertical;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    bool restrictWithinPanel = true;
    // Refuse to drag along an axis on which the content fits the window.
    bool disableDragIfFits = false;
    float deceleration = 4.0f;
    float springStrength = 13.0f;

    // Raised when a drag of the content begins, when the finger is lifted after it, and when
    // the content comes to rest after moving on its own.
    Delegate<> onDragStarted;
    Delegate<> onDragFinished;
    Delegate<> onStoppedMoving;

    // Returns the panel whose clip is the window: on this object, else the nearest above.
    Panel* panel() const;
    // Returns the window in reference units (the whole screen when nothing clips).
    Rect viewRect() const;
    // Returns the content's rectangle in reference units, or none when it has no widget (or
    // the provider reports an endless list).
    std::optional<Rect> contentBounds() const;
    // Replaces the content measure (nullptr: back to the widgets below the object).
    void setBoundsProvider(BoundsProvider provider) { boundsProvider_ = std::move(provider); }
    // Returns how far (reference units) the content must move to be back within its bounds.
    Vec2 constraintOffset() const;

    // Tells whether the finger may move the content along x (y).
    bool canMoveHorizontally() const;
    bool canMoveVertically() const;

    // Moves the content by `delta` reference units along the allowed axes, with no limit.
    void moveRelative(Vec2 delta);
    // Brings the content back within its bounds, at once or by spring; returns whether it
    // had to move.
    bool restrictWithinBounds(bool instantly);
    // Puts the content back at its start (top or left edge on the window's) and stops it.
    void resetPosition();
    // Puts the content at a fraction 0..1 of its range along each axis (0: start, 1: end:
    // bottom or right edge on the window's), at once; values are clamped.
    void setDragAmount(float x, float y);
    // Shows the end of the content (setDragAmount 1 along the scroll axes).
    void scrollToEnd();
    // Slides the content by `delta` by spring at `strength` per second (0: springStrength),
    // then calls `onFinished`; with restrictWithinPanel the slide stops at the bounds.
    void springBy(Vec2 delta, std::function<void()> onFinished = {}, float strength = 0.0f);
    // Stops every movement (momentum and springs) where the content is.
    void stopMoving();

    // Tells whether the finger is dragging the content.
    bool isDragging() const { return dragging_; }
    // Tells whether the content moves on its own (momentum, spring, slide).
    bool isMoving() const;
    // Returns the glide speed in reference units per second.
    Vec2 velocity() const { return velocity_; }

    bool receivesDrag() const override { return true; }
    void onDragTargetPress(bool pressed) override;
    void onDragStart() override;
    void onDrag(Vec2 delta) override;
    void onDragEnd() override;

  protected:
    void update() override;
    void onDisable() override;

  private:
    // Keeps the axes the view scrolls along.
    Vec2 filter(Vec2 delta) const;
    // Moves the object and counter-shifts the clip.
    void moveContent(Vec2 delta);
    // Returns the constraint offset of `bounds` against the window.
    Vec2 offsetFor(Rect bounds) const;
    void foldVelocity();
    // Raises onStoppedMoving once the content that moved on its own is still.
    void settle();

    BoundsProvider boundsProvider_;
    Vec2 velocity_{};
    Vec2 frameDrag_{};
    bool pressed_ = false;
    bool dragging_ = false;
    bool springing_ = false;
    Vec2 springLeft_{};
    float springRate_ = 0.0f;
    std::function<void()> springDone_;
    bool movingReported_ = false;
};

}  // namespace engine
