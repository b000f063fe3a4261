#pragma once

// Label draws a line or a paragraph of text inside the widget's rectangle, in a font, size,
// colour and optional outline, lined up left, centred or right. What happens when the text
// does not fit is the overflow mode:
//   ShrinkContent  the text is scaled down (never up) until it fits the rectangle;
//   ClampContent   the text keeps its size and whatever lies outside the rectangle is cut;
//   ResizeFreely   the rectangle takes the size of the text (one line unless it holds "\n");
//   ResizeHeight   the text wraps at the width and the rectangle takes its height.
// With `wrap` on (the default), Shrink and Clamp break lines at the width first.
//
// Contract:
// - The text is rendered by the renderer at draw time (cached there per string and style);
//   headless nothing is measured, so the resize modes change the size only when drawn.
// - The label's colour goes into the text style, its alpha into the vertices: fading a label
//   never renders its text again.
// - Text overflowing the height in ClampContent keeps its first lines.

#include <string>

#include "engine/render/TextStyle.hpp"
#include "engine/ui/Widget.hpp"

namespace engine {

enum class Overflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };

class Label : public Widget {
  public:
    // Returns the text (UTF-8).
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    // The font: a manifest address of kind "font" or a family the renderer knows.
    const std::string& font() const { return font_; }
    void setFont(std::string font) { font_ = std::move(font); }
    // The font's pixel height in local units.
    float fontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size > 0.0f ? size : 1.0f; }
    bool bold() const { return bold_; }
    void setBold(bool bold) { bold_ = bold; }

    TextAlign alignment() const { return alignment_; }
    void setAlignment(TextAlign alignment) { alignment_ = alignment; }

    // The outline round every glyph: width in local units (0 for none) and colour.
    float outlineWidth() const { return outlineWidth_; }
    Color outlineColor() const { return outlineColor_; }
    void setOutline(float width, Color color);

    bool wrap() const { return wrap_; }
    void setWrap(bool wrap) { wrap_ = wrap; }
    Overflow overflow() const { return overflow_; }
    void setOverflow(Overflow overflow) { overflow_ = overflow; }

    // Returns the style the text is rendered with (wrap width included).
    TextStyle style() const;
    // Returns the size the text was drawn at in the last frame, in local units ({0, 0} before
    // the first draw or when nothing was drawn).
    Vec2 printedSize() const { return printedSize_; }

    void buildGeometry(UiGeometry& out, const UiDrawContext& context) override;

  private:
    std::string text_;
    std::string font_ = "Quicksand";
    float fontSize_ = 40.0f;
    bool bold_ = false;
    TextAlign alignment_ = TextAlign::Center;
    float outlineWidth_ = 0.0f;
    Color outlineColor_ = Color::black();
    bool wrap_ = true;
    Overflow overflow_ = Overflow::ShrinkContent;
    Vec2 printedSize_{};
};

}  // namespace engine
