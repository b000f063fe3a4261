#pragma once

// Widget is the base of everything the toolkit draws: a rectangle of `width` x `height` local
// units around its object's position, placed by its `pivot` (0, 0 = the bottom-left corner
// sits on the position; 0.5, 0.5 = centred, the default), with a `depth` that orders it
// among the widgets of its panel and a colour whose alpha is the widget's alpha. A plain
// Widget draws nothing; it is the frame that layouts, colliders and fades work with.
//
// Contract:
// - The widget belongs to the nearest enabled Panel on its object or above it; with none it
//   draws with the screen's own root (depth 0, no clip). The panel is looked up on every
//   call, so reparenting needs no notice.
// - What is drawn is the colour with its alpha multiplied by every panel above (finalAlpha).
// - The UI system calls buildGeometry only while a renderer is attached, once per frame per
//   visible widget, and raises onDraw with the widget's place in the frame's draw order
//   (headless too, so order-dependent code behaves the same with and without a window).
// - Sizes are never negative: a negative width or height is stored as 0.

#include <optional>

#include "engine/render/Rect.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/tween/TweenTargets.hpp"
#include "engine/ui/Delegate.hpp"

namespace engine {

class Panel;
class Renderer;
class UiGeometry;
class UiSystem;

// What a widget may use while building its geometry.
struct UiDrawContext {
    Renderer& renderer;
    // The widget's colour with its final alpha (panels included).
    Color color;
};

class Widget : public Component, public AlphaTarget, public ColorTarget {
  public:
    // Joins the UI system of the object's engine (a plain Widget is an empty frame).
    Widget();
    ~Widget() override;

    // Returns the drawing depth among the widgets of the same panel (higher draws later).
    int depth() const { return depth_; }
    void setDepth(int depth) { depth_ = depth; }

    // Returns the size in local units (before the object's scale).
    float width() const { return width_; }
    float height() const { return height_; }
    Vec2 size() const { return {width_, height_}; }
    // Sets the size; negative values count as 0.
    void setWidth(float width);
    void setHeight(float height);
    void setSize(Vec2 size);

    // Returns the point of the rectangle that sits on the object's position, 0..1 per axis.
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 pivot) { pivot_ = pivot; }

    // The tint; its alpha is the widget's own alpha.
    Color color() const override { return color_; }
    void setColor(Color color) override { color_ = color; }
    float alpha() const override { return color_.a; }
    void setAlpha(float alpha) override { color_.a = alpha; }

    // Returns the panel the widget draws in, or nullptr when it has none.
    Panel* panel() const;
    // Returns the alpha drawn: the widget's times every panel's above it.
    float finalAlpha() const;

    // Returns the rectangle in the object's local units, placed by the pivot.
    Rect localRect() const;
    // Returns the rectangle in reference-screen units (object's world position and scale).
    Rect worldRect() const;

    // Returns the size the widget's picture has on its own, when it has one and it is known.
    virtual std::optional<Vec2> nativeSize() const { return std::nullopt; }
    // Sets the size to the native size; returns false (size unchanged) when it is unknown.
    bool makePixelPerfect();

    // Fills `out` with the widget's triangles in local units; the base draws nothing.
    virtual void buildGeometry(UiGeometry& out, const UiDrawContext& context);

    // Raised each frame the widget takes its place in the draw order, with that place (0 is
    // drawn first).
    Delegate<int> onDraw;
    // Returns the widget's place in the last frame's draw order, or -1 when it was not drawn.
    int drawOrder() const { return drawOrder_; }

  protected:
    // Returns the UI system of the widget's engine.
    UiSystem& ui() const { return *system_; }

  private:
    friend class UiSystem;

    UiSystem* system_;
    int depth_ = 0;
    float width_ = 100.0f;
    float height_ = 100.0f;
    Vec2 pivot_{0.5f, 0.5f};
    Color color_ = Color::white();
    int drawOrder_ = -1;
};

}  // namespace engine
