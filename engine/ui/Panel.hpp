#pragma once

// Panel groups the widgets on its object and below it (down to the next panel): they draw
// together, after every panel of lower depth, and their alpha is multiplied by the panel's
// (and by every panel above it). A panel may clip: then only what lies inside its clip
// rectangle is drawn or can be touched.
//
// Contract:
// - Panels draw by depth over the whole screen, nested or not; equal depths keep the order
//   of the hierarchy. A disabled Panel component counts as no panel.
// - The clip rectangle is in the panel's local units: centred on `clipCenter` + `clipOffset`
//   with size `clipSize`. A scroll view moves the panel's object and shifts the offset the
//   other way, so the window stays still on screen while the content slides under it.
// - A nested panel is clipped by every clipping panel above it too.

#include <optional>

#include "engine/render/Rect.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/tween/TweenTargets.hpp"

namespace engine {

class SceneObject;
class UiSystem;

enum class Clipping { None, Rect };

class Panel : public Component, public AlphaTarget {
  public:
    // Joins the UI system of the object's engine.
    Panel();
    ~Panel() override;

    // Returns the nearest enabled panel on `object` or one of its parents, or nullptr.
    static Panel* find(const SceneObject& object);

    // Returns the drawing depth among all panels (higher draws later, on top).
    int depth() const { return depth_; }
    void setDepth(int depth) { depth_ = depth; }

    // The panel's own alpha, 0..1 (not clamped here; drawing clamps).
    float alpha() const override { return alpha_; }
    void setAlpha(float alpha) override { alpha_ = alpha; }
    // Returns the alpha of this panel times every panel's above it.
    float finalAlpha() const;

    // Returns the nearest enabled panel above this one, or nullptr.
    Panel* parentPanel() const;

    Clipping clipping() const { return clipping_; }
    void setClipping(Clipping clipping) { clipping_ = clipping; }
    // The clip rectangle's centre and size in local units (size negative counts as 0).
    Vec2 clipCenter() const { return clipCenter_; }
    void setClipCenter(Vec2 centre) { clipCenter_ = centre; }
    Vec2 clipSize() const { return clipSize_; }
    void setClipSize(Vec2 size);
    // The shift of the clip rectangle that scrolling keeps against the object's movement.
    Vec2 clipOffset() const { return clipOffset_; }
    void setClipOffset(Vec2 offset) { clipOffset_ = offset; }
    // Sets clipping to Rect with a rectangle of `size` centred on `centre`.
    void setClipRect(Vec2 centre, Vec2 size);

    // Returns this panel's own clip rectangle in reference units, or none when it does not
    // clip.
    std::optional<Rect> worldClipRect() const;
    // Returns the intersection of the clip rectangles of this panel and every panel above, or
    // none when none of them clips.
    std::optional<Rect> clipChainRect() const;
    // Returns the area the panel shows: its clip chain, or the whole reference screen.
    Rect viewRect() const;
    // Tells whether a point (reference units) is inside every clip of the chain.
    bool showsPoint(Vec2 point) const;
    // Returns the size of the screen the panel draws on, in reference units (1080 x 1920).
    Vec2 viewSize() const;

  private:
    UiSystem* system_;
    int depth_ = 0;
    float alpha_ = 1.0f;
    Clipping clipping_ = Clipping::None;
    Vec2 clipCenter_{};
    Vec2 clipSize_{1080.0f, 1920.0f};
    Vec2 clipOffset_{};
};

}  // namespace engine
