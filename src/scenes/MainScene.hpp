#pragma once

// The game's main scene, as far as the game is built: the run-long services, each on a root
// object of its own so it can move to the persistent scene (asset holder, game manager, timer
// service, in that order). Pages, HUD and dialogs join it as they are written.
//
// The order matters: the game manager loads the player's database in its awake, and the timer
// service, which awakes after it, finds the shared timer collection there and holds "Main"
// until the clock is settled. The scene draws nothing, so it runs the same with or without a
// window.

#include <string_view>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace Mub {

class MainScene {
  public:
    // The name the scene is registered and loaded under.
    static constexpr std::string_view kName = "MainScene";

    // Makes the scene's objects in `scene`; a service that already lives in the persistent
    // scene (a second load) removes its new copy by itself.
    static void build(engine::Scene& scene);
    // Registers the builder with `engine` under kName.
    static void registerWith(engine::Engine& engine);
};

}  // namespace Mub
