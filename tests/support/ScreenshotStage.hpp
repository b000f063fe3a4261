#pragma once

// An engine made ready for screenshot tests: its assets come from the shipped manifest and the
// build's generated art, loaded deterministically so a picture is the same on every run; its
// strings are the English ones; and the UI draws into an offscreen renderer owned here.
// Build one after the engine (a fixture member after RunningGame's engine, or emplaced into an
// optional right after making one's own engine) and drop it before the engine goes: it
// detaches the renderer from the engine's UI when it is destroyed.
// Usage: mubtest::ScreenshotStage screen{engine()}; ... mubtest::matchesGolden(screen.renderer, ..)

#include "engine/render/OffscreenRenderer.hpp"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace mubtest {

class ScreenshotStage {
  public:
    // Points the engine's assets and strings at the shipped content and attaches `renderer`.
    explicit ScreenshotStage(engine::Engine& engine);
    // Detaches `renderer` from the engine's UI and assets.
    ~ScreenshotStage();
    ScreenshotStage(const ScreenshotStage&) = delete;
    ScreenshotStage& operator=(const ScreenshotStage&) = delete;

    engine::OffscreenRenderer renderer;

  private:
    engine::Engine& engine_;
};

// Points the engine's assets at the shipped manifest and the build's generated art (loaded
// deterministically) and its strings at the English ones, as a screenshot stage does, for
// fixtures that draw nothing.
void useShippedContent(engine::Engine& engine);

// Makes a UI root over a plain meadow that fills the screen, so only the dialogs built on it
// decide the picture. Usage: Mub::buildRewardDialogs(mubtest::meadowUi(engine()));
engine::SceneObject& meadowUi(engine::Engine& engine);

}  // namespace mubtest
