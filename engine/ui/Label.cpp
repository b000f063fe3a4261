/*
 * Turns the text into one textured quad. buildGeometry has the renderer supply a texture for the
 * current style, lets the resize modes alter the widget, then fits, cuts and aligns the result in
 * the rectangle. The steps depend on that order, as the rectangle is read only after resizing.
 */
#include "engine/ui/Label.hpp"

#include <algorithm>

#include "engine/render/Renderer.hpp"
#include "engine/ui/UiGeometry.hpp"

namespace engine {

void Label::setOutline(float width, Color color) {
    outlineWidth_ = std::max(0.0f, width);
    outlineColor_ = color;
}

TextStyle Label::style() const {
    TextStyle s;
    s.font = font_;
    s.size = fontSize_;
    s.bold = bold_;
    s.color = color().withAlpha(1.0f);
    s.outlineWidth = outlineWidth_;
    s.outlineColor = outlineColor_;
    s.align = alignment_;
    // ResizeHeight wraps even with `wrap_` off, since its height follows from the fixed width. A
    // wrap width of 0 stands for no wrapping.
    const bool wraps =
        overflow_ == Overflow::ResizeHeight ||
        (wrap_ && (overflow_ == Overflow::ShrinkContent || overflow_ == Overflow::ClampContent));
    s.wrapWidth = wraps ? width() : 0.0f;
    return s;
}

void Label::buildGeometry(UiGeometry& out, const UiDrawContext& context) {
    // Clearing this first makes every early return below report that nothing was drawn.
    printedSize_ = {};
    if (text_.empty()) return;
    const Texture* texture = context.renderer.text(style(), text_);
    if (texture == nullptr || texture->width <= 0 || texture->height <= 0) return;
    const float tw = static_cast<float>(texture->width);
    const float th = static_cast<float>(texture->height);

    if (overflow_ == Overflow::ResizeFreely) setSize({tw, th});
    if (overflow_ == Overflow::ResizeHeight) setHeight(th);
    const Rect box = localRect();

    // The drawn size, and the part of the rendered text it shows (in texture pixels).
    Vec2 drawn{tw, th};
    Rect shown{0.0f, 0.0f, tw, th};
    if (overflow_ == Overflow::ShrinkContent) {
        // One factor serves both axes, keeping the proportions: 300 x 60 in a 150 x 40 box gives
        // min(0.5, 0.67) = 0.5, drawn at 150 x 30.
        float s = 1.0f;
        if (tw > box.width) s = std::min(s, box.width / tw);
        if (th > box.height) s = std::min(s, box.height / th);
        drawn = {tw * s, th * s};
    } else if (overflow_ == Overflow::ClampContent) {
        if (tw > box.width) {
            // A 500 wide text in a 300 wide box has a cut of 200, so the visible part starts at 0
            // for left, 200 for right and 100 for centre.
            const float cut = tw - box.width;
            // The cut falls on the side away from the alignment: a left-aligned line keeps its
            // start, a right-aligned one its end, a centred one loses both ends.
            const float from = alignment_ == TextAlign::Left    ? 0.0f
                               : alignment_ == TextAlign::Right ? cut
                                                                : cut * 0.5f;
            shown.x = from;
            shown.width = box.width;
        }
        if (th > box.height) shown.height = box.height;
        drawn = {shown.width, shown.height};
    }
    if (drawn.x <= 0.0f || drawn.y <= 0.0f) return;

    float left = box.center().x - drawn.x * 0.5f;
    if (alignment_ == TextAlign::Left) left = box.left();
    if (alignment_ == TextAlign::Right) left = box.right() - drawn.x;
    float bottom = box.center().y - drawn.y * 0.5f;
    if (drawn.y > box.height) bottom = box.top() - drawn.y;

    out.texture = texture;
    // Texture coordinates are fractions of the texture: a start of 100 and width of 300 out of 500
    // become 0.2 and 0.6.
    const Rect uv{shown.x / tw, shown.y / th, shown.width / tw, shown.height / th};
    // The quad is white because the texture already holds the text and outline colours; tinting it
    // would apply the colour twice.
    out.addQuad({left, bottom, drawn.x, drawn.y}, uv, Color::white().withAlpha(context.color.a));
    printedSize_ = drawn;
}

}  // namespace engine
