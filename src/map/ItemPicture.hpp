#pragma once

// Puts a catalogue entry's picture for a state onto a sprite of the map screens (zone rows,
// map tabs, the fly-in), fitted into a box, so every list shows pictures the same way.

#include <string_view>

#include "engine/scene/Math.hpp"

namespace engine {
class Sprite;
}

namespace Mub {

class BaseItemGame;

// Shows `item`'s picture of `state` (its "Default" one when it has none for that state) on
// `sprite`, fitted inside `box` once its size is known; false, sprite unchanged, when the
// entry has no picture at all.
bool showItemPicture(engine::Sprite& sprite, const BaseItemGame& item, std::string_view state,
                     engine::Vec2 box);

}  // namespace Mub
