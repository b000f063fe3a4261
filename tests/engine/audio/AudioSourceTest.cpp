/*
 * Plays a one-second silent clip through an AudioSource and watches the voices the headless device
 * holds, with engine.tick as the only clock. The tests cover how a voice starts, advances, loops
 * and ends, and what switching off, destroying, pausing or changing the device does to it. Because
 * the clip length and the time step are fixed, positions can be compared exactly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/HeadlessAudioDevice.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::HeadlessAudioDevice;

// A source on a fresh engine with the headless device, and a clip of one second.
class AudioSourceTest : public ::testing::Test {
  protected:
    AudioSourceTest() {
        object = engine.activeScene().createObject("Speaker");
        source = object->addComponent<AudioSource>();
        source->setClip(clip);
    }

    // Looked up anew on each call, because setDevice replaces the device and a stored reference
    // would then dangle.
    HeadlessAudioDevice& device() { return *AudioSystem::of(engine).headless(); }
    // The default step of 0.125 has an exact binary form, so eight steps add up to exactly 1.0 and
    // the end of the clip falls on a known frame.
    void frames(int n, double dt = 0.125) {
        for (int i = 0; i < n; ++i)
            engine.tick(dt);
    }

    engine::Engine engine;
    std::shared_ptr<AudioClip> clip = AudioClip::silence(1.0, "Beep");
    // Both pointers refer to things that live in the engine's scene, so they must not be used once
    // the object is destroyed.
    engine::SceneObject* object = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, AOneShotPlaysForItsLengthInRealTime) {
    engine.setTimeScale(0.25f);  // slowed game time must not stretch a sound
    source->setVolume(0.4f);
    source->play();
    ASSERT_TRUE(source->isPlaying());
    ASSERT_EQ(device().voices().size(), 1u);
    EXPECT_EQ(device().voices()[0].clip, clip);
    EXPECT_FLOAT_EQ(device().voices()[0].volume, 0.4f);
    EXPECT_FALSE(device().voices()[0].loop);

    frames(4);
    EXPECT_DOUBLE_EQ(source->time(), 0.5);
    // Seven steps make 0.875 seconds, just short of the end; the eighth reaches 1.0.
    frames(3);
    EXPECT_TRUE(source->isPlaying());
    frames(1);
    EXPECT_FALSE(source->isPlaying()) << "ended after one real second";
    EXPECT_TRUE(device().voices().empty());
    // The position goes back to zero when the sound ends, and does not stay at the clip's length.
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
}

TEST_F(AudioSourceTest, ALoopWrapsAroundAndPlayRestarts) {
    source->setLoop(true);
    source->play();
    frames(13);
    EXPECT_TRUE(source->isPlaying());
    // 13 steps make 1.625 seconds, which wraps to 0.625 in a one-second clip.
    EXPECT_DOUBLE_EQ(source->time(), 0.625);
    source->play();
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    EXPECT_EQ(device().voices().size(), 1u) << "a restart replaces the voice";
    source->setLoop(false);
    EXPECT_TRUE(device().voices()[0].loop) << "the flag is read when play starts";
}

TEST_F(AudioSourceTest, SwitchingTheObjectOffOrDestroyingItStopsTheSound) {
    source->play();
    object->setActive(false);
    EXPECT_FALSE(source->isPlaying());
    object->setActive(true);
    EXPECT_FALSE(source->isPlaying()) << "coming back does not restart it";

    source->play();
    object->destroy();
    // The check comes after a frame and looks only at the device, since source is no longer valid.
    frames(1);
    EXPECT_TRUE(device().voices().empty());
}

TEST_F(AudioSourceTest, WhatCannotPlayPlaysNothing) {
    source->setClip(nullptr);
    source->play();
    EXPECT_FALSE(source->isPlaying());
    // The clip is put back so that the inactive object is the only reason left for not playing.
    source->setClip(clip);
    object->setActive(false);
    source->play();
    EXPECT_FALSE(source->isPlaying());
    // Counts voices ever started, so it also rules out one that started and stopped at once.
    EXPECT_EQ(device().started(), 0u);
    source->stop();  // nothing to stop is fine
}

TEST_F(AudioSourceTest, APausedAppMutesItsSourcesAndTheListenerScalesEverything) {
    source->setVolume(0.8f);
    source->play();
    // Pausing sets the voice's volume to zero but does not stop it. The source keeps its own
    // volume, even one set during the pause, and applies it on resume.
    engine.applicationPause(true);
    EXPECT_FLOAT_EQ(device().voices()[0].volume, 0.0f);
    EXPECT_TRUE(source->isPlaying());
    source->setVolume(0.5f);
    EXPECT_FLOAT_EQ(device().voices()[0].volume, 0.0f) << "still muted";
    engine.applicationPause(false);
    EXPECT_FLOAT_EQ(device().voices()[0].volume, 0.5f);

    AudioSystem::of(engine).setListenerVolume(3.0f);
    EXPECT_FLOAT_EQ(device().listenerVolume(), 1.0f) << "clamped";
    AudioSystem::of(engine).setListenerVolume(0.25f);
    // Passing null still leaves a headless device in place, so device() keeps working below.
    AudioSystem::of(engine).setDevice(nullptr);
    EXPECT_FLOAT_EQ(device().listenerVolume(), 0.25f) << "carried over to a new device";
    EXPECT_FALSE(source->isPlaying()) << "a voice of the old device is gone";
    source->play();
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
