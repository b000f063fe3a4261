/*
 * Checks how the sound manager starts, fades, stops and reuses music, and how it keeps a single
 * background track. Music sources sit on children of the manager's own object, named after their
 * clip; stopping one deactivates its child, and a later play of the same track can switch it on
 * again. Fades run on unscaled time, which the tests step by hand. Calls are recorded per owner,
 * so a stop by name reaches only the plays made for that owner.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/HeadlessAudioDevice.hpp"
#include "support/RunningSound.hpp"

namespace {

using engine::AudioSource;

class SoundMusic : public mubtest::RunningSound {
  protected:
    SoundMusic() {
        // Theme carries both an entry volume of 0.5 and a group volume of 0.8, so tests can see
        // them multiplied. The second alternative of Choice has weight 0, so it plays only when a
        // test forces it.
        useGroups({}, {music("Theme", {{1, {entry(theme, 0.5f)}}}, 0.8f),
                       music("Other", {{1, {entry(other)}}}),
                       music("Choice", {{1, {entry(clip("first", 10))}},
                                        {0, {entry(clip("unlikely", 10))}}})});
    }
    // Returns the manager's music source playing `name`, or none.
    AudioSource* track(const std::string& name) {
        for (engine::SceneObject* child : sound->gameObject().children()) {
            // A stopped track keeps its child for reuse, so the name alone does not mean that it
            // plays.
            if (child->name() == name && child->activeSelf()) {
                return child->getComponent<AudioSource>();
            }
        }
        return nullptr;
    }

    // Members are initialised before the constructor body runs, although they are declared below
    // it, so the groups built there can already use both clips.
    std::shared_ptr<engine::AudioClip> theme = clip("theme", 20);
    std::shared_ptr<engine::AudioClip> other = clip("other", 20);
};

TEST_F(SoundMusic, PlaysLoopingAndFadesInOnRealTime) {
    sound->SfxVolume = 0.5f;
    engine().setTimeScale(0.0f);
    sound->PlayMusic("Theme", true, nullptr, "", 1.0f);
    AudioSource* source = track("theme");
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop());
    // This is 0.2, the product of the manager's, the group's and the entry's volume, so halfway
    // through the one-second fade the source stands at 0.1.
    const float target = 0.5f * 0.8f * 0.5f;
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    seconds(0.5);
    EXPECT_NEAR(source->volume(), target / 2, 1e-4);
    seconds(0.5);
    EXPECT_FLOAT_EQ(source->volume(), target);

    sound->PlayMusic("Theme");
    EXPECT_EQ(sound->gameObject().childCount(), 1u) << "a singleton track plays once";
    sound->PlayMusic("Theme", false);
    EXPECT_EQ(sound->gameObject().childCount(), 2u) << "unless asked for a second copy";
}

TEST_F(SoundMusic, StopsByNameWithAFadeAndIsReusedAfter) {
    sound->PlayMusic("Theme");
    sound->PlayMusic("Other");
    AudioSource* source = track("theme");
    ASSERT_NE(source, nullptr);
    const float full = source->volume();

    // A null owner stands for the manager itself, which is where plays without an owner are
    // recorded.
    sound->StopMusicGroupName("Theme", nullptr, 0.5f);
    seconds(0.25);
    EXPECT_NEAR(source->volume(), full / 2, 1e-4);
    EXPECT_TRUE(source->isPlaying());
    seconds(0.25);
    EXPECT_FALSE(source->gameObject().activeSelf()) << "switched off after the fade";
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NE(track("other"), nullptr) << "other music plays on";

    sound->PlayMusic("Theme");
    EXPECT_EQ(track("theme"), source) << "the switched-off child is reused";
    // The fade had taken this source down to silence, so reuse has to restore the volume as well
    // as the child.
    EXPECT_FLOAT_EQ(source->volume(), full);

    // Without a fade the stop works at once: no frame is stepped before the checks, and the call
    // records are emptied too.
    sound->StopAllMusic();
    EXPECT_EQ(track("theme"), nullptr);
    EXPECT_EQ(track("other"), nullptr);
    EXPECT_TRUE(sound->musicCallers.empty());
}

TEST_F(SoundMusic, AskedForAgainWhileFadingOutItTurnsRound) {
    sound->PlayMusic("Theme");
    AudioSource* source = track("theme");
    const float full = source->volume();
    sound->StopMusicGroupName("Theme", nullptr, 1.0f);
    // Half of the one-second fade-out has passed, so the next play meets a source that is still
    // active and sounding.
    seconds(0.5);
    const double at = source->time();
    sound->PlayMusic("Theme", true, nullptr, "", 0.5f);
    // Long enough to pass both the moment the old fade would have ended, 0.5 seconds from here,
    // and the end of the new half-second fade-in.
    seconds(1.0);
    EXPECT_TRUE(source->gameObject().activeSelf()) << "the old fade no longer switches it off";
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), full);
    EXPECT_NEAR(source->time(), at + 1.0, 1e-9) << "it played on rather than restarting";
}

TEST_F(SoundMusic, OwnersStopTheirOwnMusic) {
    engine::SceneObject* shop = engine().activeScene().createObject("Shop");
    sound->PlayMusic("Other", true, shop);
    sound->StopMusicGroupName("Other");
    EXPECT_NE(track("other"), nullptr) << "the manager's own record has no such call";
    sound->StopMusicGroupName("Other", shop);
    EXPECT_EQ(track("other"), nullptr);
}

TEST_F(SoundMusic, MusicOffPlaysNoMusic) {
    sound->setMusicOn(false);
    sound->PlayMusic("Theme");
    EXPECT_EQ(track("theme"), nullptr);
    EXPECT_EQ(sound->PlayBackgroundMusic(theme, true, 1.0f, 0.0f), nullptr);
    sound->setMusicOn(true);
    sound->PlayMusic("Theme");
    EXPECT_NE(track("theme"), nullptr);
}

TEST_F(SoundMusic, PreloadRemembersTheAlternativeForTheNextPlay) {
    // With weights 1 and 0 the draw can only give index 0, which makes a random choice testable.
    sound->Preload("Choice");
    ASSERT_EQ(sound->preloadCache.count("Choice"), 1u);
    EXPECT_EQ(sound->preloadCache["Choice"], 0) << "weight 0 is never drawn";
    // What was remembered is what plays, whatever a fresh draw would say.
    sound->preloadCache["Choice"] = 1;
    sound->PlayMusic("Choice");
    EXPECT_NE(track("unlikely"), nullptr);
    EXPECT_EQ(sound->preloadCache.count("Choice"), 0u) << "used once, then forgotten";
}

TEST_F(SoundMusic, TheBackgroundTrackIsSingle) {
    auto* a = engine().activeScene().createObject("A")->addComponent<AudioSource>();
    auto* b = engine().activeScene().createObject("B")->addComponent<AudioSource>();
    auto* sameName = engine().activeScene().createObject("C")->addComponent<AudioSource>();
    a->setClip(theme);
    b->setClip(other);
    // A separate clip object of another length but with the same name, which shows that tracks are
    // compared by name and not by pointer.
    sameName->setClip(clip("theme", 3));
    sound->PlayBackgroundMusic(a);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(a->loop());
    EXPECT_FLOAT_EQ(a->volume(), 0.3f);
    sound->PlayBackgroundMusic(sameName);
    EXPECT_FALSE(sameName->isPlaying()) << "a clip of the same name already plays";
    sound->PlayBackgroundMusic(b);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_EQ(sound->_backgroundMusic.get(), b);

    sound->setMusicOn(false);
    sound->PlayBackgroundMusic(a);
    EXPECT_EQ(sound->_backgroundMusic.get(), b) << "music off: no new track";
}

TEST_F(SoundMusic, TheShippedThemeLoadsAndLoops) {
    useGroups({});
    // With no database set, the manager has to come by the shipped one itself, and two frames are
    // allowed before the track is looked for.
    sound->setDatabase(nullptr);
    sound->PlayMusic("MainTheme", true, nullptr, "", 2.0f);
    frames(2);
    AudioSource* source = track("music_main");
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop());
    EXPECT_NEAR(source->clip()->length(), 32.0, 1e-9);
}

}  // namespace
