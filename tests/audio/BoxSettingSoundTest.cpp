/*
 * Runs the settings dialog beside a live sound manager, with no switches object handed to it, and
 * checks that values pass both ways: the manager's state sets the switches shown, and a tap on the
 * dialog reaches the manager and its stored preferences.
 */
#include <gtest/gtest.h>

#include "audio/BoxSetting.hpp"
#include "audio/GamePreferences.hpp"
#include "audio/SoundManager.hpp"
#include "engine/input/InputSystem.hpp"
#include "support/RunningGame.hpp"
#include "ui/OnOffSwitch.hpp"
#include "ui/UIElement.hpp"

namespace mubtest {
namespace {

using KepaEngine::Audio::SoundManager;

class BoxSettingSoundTest : public RunningGame {};

TEST_F(BoxSettingSoundTest, TheDialogFlipsTheSoundManagersSwitches) {
    auto* sound = engine().activeScene().createObject("SoundManager")->addComponent<SoundManager>();
    // Music goes off before the dialog is built, so a dialog that merely showed its defaults would
    // fail.
    sound->setMusicOn(false);
    engine::SceneObject* uiRoot = engine().activeScene().createObject("UI");
    Mub::BoxSetting* box = Mub::buildBoxSetting(*uiRoot, nullptr);
    box->container->show();
    frame();
    frame();
    EXPECT_TRUE(box->sound->value());
    EXPECT_FALSE(box->music->value()) << "the dialog opens on the manager's switches";

    engine::InputSystem& input = engine::InputSystem::of(engine());
    input.press({220, 250});
    input.release({220, 250});
    frame();
    EXPECT_FALSE(sound->SfxOn());
    EXPECT_EQ(KepaEngine::Audio::GamePreferences::of(engine()).prefs().getInt("Sound", 1), 0);
    EXPECT_FALSE(sound->MusicOn());
}

}  // namespace
}  // namespace mubtest
