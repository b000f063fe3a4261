#pragma once

// The game's main scene, as far as the game is built: a background, the settings button
// (the cog at the top right) and the settings dialog it opens, under a "UI" root.
//
// The run-long services come in the container of catalogue objects (template
// "CatalogueObjects": asset holder, game manager, timer service, sound manager, in that
// order), which the scene manager copies into the scene before loading it. The order matters:
// the game manager loads the player's database in its awake, and the timer service, which
// awakes after it, finds the shared timer collection there and holds "Main" until the clock
// is settled.

#include <string_view>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace Mub {

class MainSceneBuilder {
  public:
    // The name the scene is registered and loaded under.
    static constexpr std::string_view kName = "MainScene";

    // Makes the scene's objects in `scene`.
    static void build(engine::Scene& scene);
    // Registers the scene's builder and the container template of catalogue objects with
    // `engine`.
    static void registerWith(engine::Engine& engine);
};

}  // namespace Mub
