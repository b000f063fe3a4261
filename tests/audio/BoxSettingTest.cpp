/*
 * Drives the settings dialog over preferences kept in a temporary folder and checks what its three
 * switches show, what taps change and what reaches the disk. Tests may seed the file with store,
 * then build the dialog with open, step frames and compare two readings: states for the switches
 * in memory and stored for the file. Both give digits in the order sound, music, vibration, so 010
 * means that only music is on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/BoxSetting.hpp"
#include "audio/SoundSwitches.hpp"
#include "core/Version.hpp"
#include "engine/save/PlayerPrefs.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "support/TempDir.hpp"
#include "support/UiFixture.hpp"
#include "ui/OnOffSwitch.hpp"
#include "ui/UIElement.hpp"

namespace mubtest {
namespace {

using Mub::PrefsSoundSwitches;

class BoxSettingTest : public UiFixture {
  protected:
    // Where the rows' switches sit on the screen.
    static constexpr engine::Vec2 kSoundAt{220, 250};
    static constexpr engine::Vec2 kMusicAt{220, 70};
    static constexpr engine::Vec2 kVibrationAt{220, -110};
    static constexpr engine::Vec2 kCloseAt{390, 470};

    // Saves through a separate PlayerPrefs object, so call it before open for the dialog to meet
    // these values as the file of an earlier run.
    void store(int sound, int music, int vibration) {
        engine::PlayerPrefs earlier(dir.path());
        earlier.setInt("Sound", sound);
        earlier.setInt("Music", music);
        earlier.setInt("Vibration", vibration);
        earlier.save();
    }
    // Builds the dialog over the preferences in the temp folder and opens it.
    void open() {
        prefs = std::make_unique<engine::PlayerPrefs>(dir.path());
        box = Mub::buildBoxSetting(root("UI"), std::make_shared<PrefsSoundSwitches>(*prefs));
        box->container->show();
    }
    std::string states() const {
        std::string out;
        for (const auto* s : {box->sound.get(), box->music.get(), box->vibra.get()})
            out += s->value() ? '1' : '0';
        return out;
    }
    // Reads through a new PlayerPrefs each time, so a value that was set but not saved does not
    // show. A missing key counts as 1, which is on.
    std::string stored() const {
        engine::PlayerPrefs onDisk(dir.path());
        return std::to_string(onDisk.getInt("Sound", 1)) +
               std::to_string(onDisk.getInt("Music", 1)) +
               std::to_string(onDisk.getInt("Vibration", 1));
    }

    TempDir dir;
    std::unique_ptr<engine::PlayerPrefs> prefs;
    Mub::BoxSetting* box = nullptr;
};

TEST_F(BoxSettingTest, OpensWithTheStoredSwitchesWithoutWritingThemBack) {
    store(0, 1, 0);
    // Taken before opening, because a rewrite with equal values would not show in the contents.
    const auto before = std::filesystem::last_write_time(dir.path() / "PlayerPrefs.json");
    open();
    EXPECT_FALSE(box->isInit);
    frames();
    EXPECT_TRUE(box->isInit);
    EXPECT_EQ(states(), "010");
    EXPECT_EQ(stored(), "010");
    EXPECT_EQ(std::filesystem::last_write_time(dir.path() / "PlayerPrefs.json"), before);
    EXPECT_EQ(box->labelVersion->text(), "Version: " + std::string(Mub::versionText()));
    EXPECT_EQ(box->sound->target->spriteName(), "UI/SwitchOff");
    EXPECT_EQ(box->music->target->spriteName(), "UI/SwitchOn");
}

TEST_F(BoxSettingTest, TappingASwitchFlipsItsPictureAndStoresIt) {
    struct Tap {
        engine::Vec2 at;
        const char* states;
    };
    // Each row builds on the one before: 111 becomes 011, 001 and 000, and the second tap on sound
    // gives 100.
    const Tap taps[] = {
        {kSoundAt, "011"},
        {kMusicAt, "001"},
        {kVibrationAt, "000"},
        {kSoundAt, "100"},
    };
    open();
    frames(2);
    EXPECT_EQ(states(), "111") << "every switch is on by default";
    for (const Tap& t : taps) {
        tap(t.at);
        EXPECT_EQ(states(), t.states);
        EXPECT_EQ(stored(), t.states);
    }
    EXPECT_EQ(box->sound->target->spriteName(), "UI/SwitchOn");
    EXPECT_EQ(box->vibra->target->spriteName(), "UI/SwitchOff");
}

TEST_F(BoxSettingTest, ReopeningShowsTheStoredValuesAtOnce) {
    open();
    frames(2);
    tap(kCloseAt);
    frames(20);
    EXPECT_FALSE(box->gameObject().activeSelf());

    prefs->setInt("Music", 0);  // changed elsewhere while the dialog was closed
    box->container->show();
    // No frame is stepped between show and this check, so the switches must be refreshed by
    // showing itself.
    EXPECT_EQ(states(), "101");
    frames();
    // The file still says 111 while the screen says 101, because setInt changed the object in
    // memory and nothing has saved it.
    EXPECT_EQ(stored(), "111") << "showing the switches stores nothing";
}

TEST_F(BoxSettingTest, WithoutSoundSwitchesTheDialogStillWorks) {
    box = Mub::buildBoxSetting(root("UI"), nullptr);
    box->container->show();
    frames(2);
    tap(kSoundAt);
    EXPECT_EQ(states(), "011");
    tap(kCloseAt);
    frames(20);
    EXPECT_FALSE(box->gameObject().activeSelf());
}

}  // namespace
}  // namespace mubtest
