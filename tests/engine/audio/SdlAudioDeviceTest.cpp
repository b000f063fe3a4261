/*
 * Runs the SDL audio device on its dummy driver, so no sound hardware is needed, first directly
 * through voices and then through an AudioSource in an engine. ScopedEnv chooses the driver and
 * has to be in place before SdlAudioDevice::open() is called. Since a second open() gives null
 * while a device is held, each test lets its device go before the next test opens one. Voices end
 * in real time on the mixer's side, so their end is polled for with a limit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/SdlAudioDevice.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"

namespace {

using engine::AudioClip;
using engine::SdlAudioDevice;

// Sets an environment variable for the length of a test and puts the old value back.
class ScopedEnv {
  public:
    // The name is kept as a pointer, so it must outlive this object; string literals do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // Nothing saved means the variable is removed again, not left behind as an empty string.
        if (old_.empty()) {
            ::unsetenv(name_);
        } else {
            ::setenv(name_, old_.c_str(), 1);
        }
    }

  private:
    const char* name_;
    std::string old_;
};

// A short tone, so the dummy driver (which consumes sound in real time) is done quickly.
std::shared_ptr<AudioClip> blip(double seconds) {
    const int rate = 22050;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    // A square wave with a period of 50 samples: 22050 / 50 gives 441 Hz.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = (i % 50 < 25) ? 3000 : -3000;
    auto clip = std::make_shared<AudioClip>(rate, 1, std::move(samples));
    clip->setName("Blip");
    return clip;
}

// Polls `pred` every 5 ms and returns as soon as it holds.
template <class Pred>
bool within(std::chrono::milliseconds limit, Pred pred) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look, in case the condition came true during the final sleep.
    return pred();
}

TEST(SdlAudioDevice, FallsBackToTheDummyDriverWhenNoOutputOpens) {
    ScopedEnv bogus("SDL_AUDIODRIVER", "no-such-driver");
    auto device = SdlAudioDevice::open();
    ASSERT_NE(device, nullptr) << "the game goes on silently";
    EXPECT_TRUE(device->fellBack());
    EXPECT_EQ(device->name(), "sdl:dummy");
    EXPECT_EQ(SdlAudioDevice::open(), nullptr) << "the mixer is one per process";

    auto clip = blip(0.06);
    const auto voice = device->play(clip, 0.5f, false);
    ASSERT_NE(voice, engine::AudioDevice::kNoVoice);
    EXPECT_TRUE(device->isPlaying(voice));
    EXPECT_TRUE(within(std::chrono::milliseconds(2000), [&] { return !device->isPlaying(voice); }))
        << "a one-shot ends once the mixer has played it";
    device->advance(0.1);
    EXPECT_DOUBLE_EQ(device->position(voice), 0.0);

    const auto looping = device->play(clip, 1.0f, true);
    // 150 ms is more than twice the clip's 60 ms, so a voice that did not loop would have ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(device->isPlaying(looping)) << "still going after more than its length";
    device->stop(looping);
    EXPECT_FALSE(device->isPlaying(looping));
}

TEST(SdlAudioDevice, ManyVoicesAtOnceGetChannelsOfTheirOwn) {
    ScopedEnv dummy("SDL_AUDIODRIVER", "dummy");
    auto device = SdlAudioDevice::open();
    ASSERT_NE(device, nullptr);
    // Two seconds long, so that no voice runs out while the 40 are being checked.
    auto clip = blip(2.0);
    std::vector<engine::AudioDevice::VoiceId> voices;
    for (int i = 0; i < 40; ++i)
        voices.push_back(device->play(clip, 0.1f, false));
    for (auto v : voices)
        EXPECT_TRUE(device->isPlaying(v));
    device->setListenerVolume(0.0f);
    device->stop(voices[3]);
    EXPECT_FALSE(device->isPlaying(voices[3]));
    EXPECT_TRUE(device->isPlaying(voices[4]));
}

TEST(SdlAudioDevice, AnAudioSourcePlaysOnItTheSameWay) {
    ScopedEnv dummy("SDL_AUDIODRIVER", "dummy");
    engine::Engine engine;
    engine::AudioSystem::of(engine).setDevice(SdlAudioDevice::open());
    ASSERT_EQ(engine::AudioSystem::of(engine).headless(), nullptr);
    auto* source =
        engine.activeScene().createObject("Speaker")->addComponent<engine::AudioSource>();
    source->setClip(blip(0.05));
    source->play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(within(std::chrono::milliseconds(2000), [&] { return !source->isPlaying(); }));
    source->setLoop(true);
    source->play();
    // The source's time follows the engine's tick, not the mixer: one tick of 0.02 s gives exactly
    // that, still short of the 0.05 s clip's end.
    engine.tick(0.02);
    EXPECT_NEAR(source->time(), 0.02, 1e-9);
    // A looping voice has no end of its own, so only the deactivation can have stopped it.
    source->gameObject().setActive(false);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
