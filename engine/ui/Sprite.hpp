#pragma once

// Sprite draws a picture from the asset system (by address) over the widget's rectangle:
// stretched (Simple), nine-sliced with borders that keep their size (Sliced), or partly
// uncovered by a fill amount (Filled; see SpriteGeometry for directions and origins). It
// offers its fill amount to tweens, so a progress bar or a radial timer is one fillTo.
//
// Contract:
// - The picture is asked of the renderer at draw time; a missing picture draws nothing (the
//   renderer logs it once). Headless, the native size comes from the UI system's size source.
// - `uvRect` picks part of the picture (0..1, v down) — a frame of a sheet; flips mirror it.
// - Slice borders come from the picture's own manifest border unless set here.

#include <optional>
#include <string>

#include "engine/render/Rect.hpp"
#include "engine/render/Texture.hpp"
#include "engine/tween/TweenTargets.hpp"
#include "engine/ui/SpriteGeometry.hpp"
#include "engine/ui/Widget.hpp"

namespace engine {

enum class SpriteType { Simple, Sliced, Filled };
enum class Flip { Nothing, Horizontally, Vertically, Both };

class Sprite : public Widget, public FillTarget {
  public:
    // Returns the asset address of the picture ("" for none).
    const std::string& spriteName() const { return spriteName_; }
    // Shows the picture at asset `address`; "" shows nothing.
    void setSpriteName(std::string address) { spriteName_ = std::move(address); }

    SpriteType type() const { return type_; }
    void setType(SpriteType type) { type_ = type; }

    // Returns the slice border in pixels: the one set here, or else the picture's own.
    std::optional<SliceBorder> border() const { return border_; }
    void setBorder(SliceBorder border) { border_ = border; }
    void clearBorder() { border_.reset(); }
    // Whether a sliced sprite draws its middle (false: a hollow frame).
    bool fillCenter() const { return fillCenter_; }
    void setFillCenter(bool fill) { fillCenter_ = fill; }

    FillDirection fillDirection() const { return fillDirection_; }
    void setFillDirection(FillDirection direction) { fillDirection_ = direction; }
    // Where the fill starts (see SpriteGeometry); taken modulo the origins of the direction.
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int origin) { fillOrigin_ = origin; }
    // Whether radial fills turn clockwise (the default) or the other way.
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    // The fill amount, 0..1; values outside are clamped when set.
    float fillAmount() const override { return fillAmount_; }
    void setFillAmount(float amount) override;

    Flip flip() const { return flip_; }
    void setFlip(Flip flip) { flip_ = flip; }
    // The part of the picture shown, 0..1 with v down; the whole picture by default.
    Rect uvRect() const { return uvRect_; }
    void setUvRect(Rect uv) { uvRect_ = uv; }

    // Returns the picture's size in pixels (the shown part of it), when known.
    std::optional<Vec2> nativeSize() const override;
    void buildGeometry(UiGeometry& out, const UiDrawContext& context) override;

  private:
    std::string spriteName_;
    SpriteType type_ = SpriteType::Simple;
    std::optional<SliceBorder> border_;
    bool fillCenter_ = true;
    FillDirection fillDirection_ = FillDirection::Horizontal;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    Flip flip_ = Flip::Nothing;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

// Returns `uv` mirrored as `flip` asks.
Rect flipUv(Rect uv, Flip flip);

}  // namespace engine
