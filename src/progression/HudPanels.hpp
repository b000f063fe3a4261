#pragma once

// The HUD's own small panels: crystals missing, coins missing (while no shop sells them) and
// the next page being full. Each is a standard dialog with one message and an OK button,
// hidden until shown, and answers its UIElement.

#include <string>

namespace engine {
class SceneObject;
}

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

// Returns the player's text for the term `term` (from content/strings), or the term itself
// when the current language has none.
std::string hudText(const std::string& term);

// Builds the panel telling that crystals are missing, at panel depth 70.
KepaEngine::Tools::UIElement* buildBoxNotEnoughCrystal(engine::SceneObject& parent);
// Builds the panel telling that coins are missing, at panel depth 70.
KepaEngine::Tools::UIElement* buildBoxNotEnoughCoin(engine::SceneObject& parent);
// Builds the panel telling that the next page is full, at panel depth 72.
KepaEngine::Tools::UIElement* buildBoxFullSlot(engine::SceneObject& parent);

}  // namespace Mub
