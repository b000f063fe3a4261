#pragma once

// Tells the player on screen what the start had to do about the save files: a damaged file
// set aside and its last good copy loaded, a damaged part that had no good copy and starts
// anew, or a file that could not be read at all, for which the game saves nothing this run
// (so the saved game stays as it was) and keeps a "Not saving" strip on the HUD all along.
//
// Lives on the HUD's root. Once "Main" is ready it reads what the save store reported and,
// when there is anything, opens its dialog once; nothing shows on a sound start.

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class SaveNotice : public engine::Component {
  public:
    engine::Ref<KepaEngine::Tools::UIElement> dialog;
    engine::Ref<engine::Label> title;
    engine::Ref<engine::Label> message;
    // The strip that stays on while nothing is saved.
    engine::Ref<engine::SceneObject> notSaving;

    void start() override;

    // Returns the player's text about what the save store reported, with the title in
    // `titleOut`; empty when there was nothing to tell.
    static std::string noticeText(engine::Engine& engine, std::string& titleOut);

  private:
    engine::Routine showWhenReady();
};

// Builds the save notice (its dialog at panel depth 74 and the strip) under the HUD's `root`.
SaveNotice* buildSaveNotice(engine::SceneObject& root);

}  // namespace Mub
