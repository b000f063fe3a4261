#pragma once

// The app's first scene: the scene manager with its loading screen (background, logo,
// progress bar and loading text on a full-screen overlay that survives every scene load) and
// the splash that asks for the main scene on its first frame.

#include <string_view>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace Mub {

class SceneManager;

class SplashSceneBuilder {
  public:
    // The name the scene is registered and loaded under.
    static constexpr std::string_view kName = "Splash";

    // Makes the scene's objects in `scene`; returns the scene manager made there.
    static SceneManager* build(engine::Scene& scene);
    // Builds only the scene manager and its loading screen on a root object of `scene` (for
    // tests that start a load by hand).
    static SceneManager* buildSceneManager(engine::Scene& scene);
    // Registers the builder with `engine` under kName.
    static void registerWith(engine::Engine& engine);
};

}  // namespace Mub
