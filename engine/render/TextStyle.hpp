#pragma once

#include <string>

#include "engine/scene/Math.hpp"

namespace engine {

// How lines of a wrapped text line up against each other.
enum class TextAlign { Left, Center, Right };

// How a string is drawn: the whole key of the renderer's text cache, so two equal styles
// share one rendered texture.
//
// `font` names a font: the address of a manifest entry of kind "font" ("Fonts/Title"), or one
// of the families the renderer finds on its own, "Quicksand" (the game's face) and
// "DejaVu Sans" (wide coverage, also the fallback when a font is missing). `size` is the
// pixel height of the face in reference-screen units. `outlineWidth` (reference units, 0 for
// none) draws a border of `outlineColor` round every glyph, the way titles and amounts are
// drawn over busy art. `wrapWidth` > 0 breaks lines at spaces to fit that many reference
// units, lined up by `align`; 0 keeps one line (explicit "\n" still breaks).
struct TextStyle {
    std::string font = "Quicksand";
    float size = 40.0f;
    bool bold = false;
    Color color = Color::white();
    float outlineWidth = 0.0f;
    Color outlineColor = Color::black();
    float wrapWidth = 0.0f;
    TextAlign align = TextAlign::Center;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

}  // namespace engine
