#pragma once

// Small builders for the widgets every screen of the game is made of: pictures, labels,
// captioned buttons and the standard dialog (a dimmed screen that swallows touches, a framed
// card with a ribbon title and a close button). Screens are put together in code, so these
// keep each builder short and every dialog looking like part of one game.

#include <functional>
#include <string>

#include "engine/scene/Math.hpp"

namespace engine {
class Button;
class Label;
class SceneObject;
class ScrollView;
class Sprite;
}  // namespace engine

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub::kit {

// Colours of the game's text.
inline constexpr engine::Color kInk{0.36f, 0.22f, 0.52f, 1.0f};
inline constexpr engine::Color kPale{0.55f, 0.47f, 0.62f, 1.0f};
inline constexpr engine::Color kTitleOutline{0.62f, 0.2f, 0.45f, 1.0f};

// Adds a child `name` under `parent` at `at` with a picture of `size` at `depth`; a sliced
// picture stretches its middle and keeps its borders.
engine::Sprite& addSprite(engine::SceneObject& parent, const std::string& name,
                          const std::string& picture, engine::Vec2 at, engine::Vec2 size, int depth,
                          bool sliced = false);

// Adds a child `name` with a centred label of `fontSize` in the game's ink colour.
engine::Label& addLabel(engine::SceneObject& parent, const std::string& name,
                        const std::string& text, engine::Vec2 at, engine::Vec2 size, float fontSize,
                        int depth);

// Adds a child `name` with a caption as buttons show it: white, bold, outlined in the title
// colour, shrunk to fit its rectangle, on one line unless `wrap`.
engine::Label& addCaption(engine::SceneObject& parent, const std::string& name,
                          const std::string& text, engine::Vec2 at, engine::Vec2 size,
                          float fontSize, int depth, bool wrap = true);

// Adds a pressable button: a sliced button picture (pressed and disabled pictures swap in),
// a white bold caption with an outline (none when `caption` is empty) and `onClick`.
engine::Button& addButton(engine::SceneObject& parent, const std::string& name,
                          const std::string& caption, engine::Vec2 at, engine::Vec2 size, int depth,
                          std::function<void()> onClick);

// Makes any object pressable: a box collider of the object's widget size and a button that
// runs `onClick`.
engine::Button& makePressable(engine::SceneObject& object, std::function<void()> onClick);

// The parts of a standard dialog.
struct DialogFrame {
    // The dialog's root: inactive until shown, holds the panel and the UIElement.
    engine::SceneObject* root = nullptr;
    KepaEngine::Tools::UIElement* element = nullptr;
    // The framed card; content goes under it (its centre is the screen centre).
    engine::SceneObject* frame = nullptr;
    engine::Label* title = nullptr;
    // The round close button at the card's top right; it closes `element`.
    engine::Button* close = nullptr;
};

// Builds a standard dialog `name` under `parent`: panel at `panelDepth`, fading, hidden;
// card of `frameSize` with the ribbon `title`. Widgets under `frame` should use depths 2..9
// (the dim is 0, the card 1).
DialogFrame buildDialogFrame(engine::SceneObject& parent, const std::string& name, int panelDepth,
                             engine::Vec2 frameSize, const std::string& title);

// The parts of a dialog's scrolling list.
struct ScrollList {
    engine::ScrollView* scroll = nullptr;
    // The parent of the rows: a one-column grid whose first row stands at the window's top.
    engine::SceneObject* rows = nullptr;
};

// Adds under `card` a window "List" of `windowSize` centred at `at`, drawn by its own panel at
// `panelDepth` and clipped to its size, that scrolls vertically when its rows overflow it; its
// rows are `rowPitch` apart.
ScrollList addScrollList(engine::SceneObject& card, engine::Vec2 at, engine::Vec2 windowSize,
                         float rowPitch, int panelDepth);

}  // namespace Mub::kit
