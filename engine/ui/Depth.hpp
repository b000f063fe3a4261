#pragma once

// Depth helpers: lift an object's widgets above the rest of their panel, or shift them.
//
//     bringForward(*card);   // the card now draws over every other widget of its panel
//
// Inactive widgets count too (an entry being filled while hidden keeps its place when shown).

namespace engine {

class SceneObject;

// Raises `object` above its siblings: an object with its own panel gets a panel depth above
// every other panel under the same parent panel; otherwise its widgets (on it and below,
// keeping their relative order) move above every other widget of their panel. Returns the
// amount the depths were raised by (0 when already on top or there is nothing to raise).
int bringForward(SceneObject& object);
// Adds `delta` to the depth of every widget on `object` and below it (inactive included).
void adjustDepth(SceneObject& object, int delta);

}  // namespace engine
