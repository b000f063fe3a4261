#pragma once

#include <functional>
#include <string>

#include "engine/scene/Math.hpp"

namespace engine {
class Button;
class Engine;
class Label;
class SceneObject;
}  // namespace engine

namespace Mub {

// Builds the reward dialogs under `ui`, hidden until opened, and hands them to the HUD when
// there is one. Their cell templates are registered on `ui`'s engine when missing.
void buildRewardDialogs(engine::SceneObject& ui);

// Registers the templates the reward dialogs make their cells from.
void registerRewardTemplates(engine::Engine& engine);

// The reward screens' own pieces, over the kit's:
// a bold label in ink, shrunk to fit;
engine::Label& addBoldLabel(engine::SceneObject& parent, const std::string& name,
                            const std::string& text, engine::Vec2 at, engine::Vec2 size,
                            float fontSize, int depth);
// white figures with the title's outline, for amounts set over pictures;
engine::Label& addFigure(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                         engine::Vec2 size, float fontSize, int depth);
// a green button that plays an advertisement: the film icon before its caption.
engine::Button& addAdButton(engine::SceneObject& parent, const std::string& name,
                            const std::string& caption, engine::Vec2 at, engine::Vec2 size,
                            std::function<void()> onClick);

// Builds the magic case's preview and case under `ui`, hidden until opened, and hands them
// to the HUD when there is one (MagicCaseDialogs.cpp).
void buildMagicCaseDialogs(engine::SceneObject& ui);

}  // namespace Mub
