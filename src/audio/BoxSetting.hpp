#pragma once

// BoxSetting is the settings dialog: the sound-effects, music and vibration switches and the
// version of the game. The switches show the player's stored settings and flipping one
// stores it through the sound switches.
//
// Contract: the switches are set from the stored values when the dialog is first enabled,
// at the end of that frame, and only then does the dialog listen to them (isInit), so
// setting them from the stored values never writes them back. Later enablings set them at
// once. By default the switches are the sound manager's; with no sound manager running the
// dialog still works as a dialog, and flips change nothing stored (logged).
//
// buildBoxSetting makes the whole dialog from widgets under a parent, so the window app, the
// driver and tests open the same dialog.

#include <memory>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

namespace KepaEngine::Tools {
class OnOffSwitch;
class UIElement;
}  // namespace KepaEngine::Tools

namespace Mub {

class SoundSwitches;

class BoxSetting : public engine::Component {
  public:
    engine::Ref<KepaEngine::Tools::OnOffSwitch> sound;
    engine::Ref<KepaEngine::Tools::OnOffSwitch> music;
    engine::Ref<KepaEngine::Tools::OnOffSwitch> vibra;
    engine::Ref<engine::Label> labelVersion;
    // The dialog's panel, shown and closed through it.
    engine::Ref<KepaEngine::Tools::UIElement> container;
    // Where the switches are kept (the sound manager's, or the preferences').
    std::shared_ptr<SoundSwitches> switches;
    // Set once the switches were set from the stored values.
    bool isInit = false;

    // Stores the sound-effects switch's state (only once isInit is set).
    void turnSound();
    // Stores the music switch's state (only once isInit is set).
    void turnMusic();
    // Stores the vibration switch's state (only once isInit is set).
    void turnVibration();
    // Closes the dialog through its container (animated).
    void close();

  protected:
    void onEnable() override;

  private:
    // Sets the three switches from the stored values, with or without their notifications.
    void readSwitches(bool notify);
    engine::Routine initAtEndOfFrame();
};

// Builds the settings dialog under `parent`: a dimmed screen that takes every touch, the
// dialog frame with its title, three switch rows and the version, and a close button. The
// dialog is left hidden; open it with `container->show()`. `switches` null means the sound
// manager's.
BoxSetting* buildBoxSetting(engine::SceneObject& parent, std::shared_ptr<SoundSwitches> switches);

}  // namespace Mub
