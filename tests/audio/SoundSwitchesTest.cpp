/*
 * Checks the manager's sound, music and vibration switches: how they are stored and announced, how
 * a new run reads them back, and what they do to vibration, audio sources and the listener.
 * Setting a switch writes the preferences file at once, while listeners hear of it only when the
 * value differs from the one before. The tests therefore compare three views: the manager's
 * getters, a fresh read of the file and a log of events.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "core/AudioEvents.hpp"
#include "core/KpEventListener.hpp"
#include "core/KpEventManager.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/Vibrator.hpp"
#include "engine/save/PlayerPrefs.hpp"
#include "support/RunningSound.hpp"

namespace {

using KepaEngine::Tools::KpEventManager;
using Mub::SfxNotifi;
using Mub::TypeNotifySfx;

struct NotifiLog : KepaEngine::Tools::KpEventListener<SfxNotifi> {
    std::vector<std::pair<TypeNotifySfx, bool>> seen;
    // The event carries its value as std::any, and the cast throws if that is anything but a bool.
    void OnKpEvent(SfxNotifi e) override {
        seen.emplace_back(e.type, std::any_cast<bool>(e.value));
    }
};

class SoundSwitches : public mubtest::RunningSound {
  protected:
    // Builds a new reader on each call, so it shows what was written and not what the manager
    // holds in memory.
    engine::PlayerPrefs onDisk() const { return engine::PlayerPrefs(dir.path()); }
};

struct SwitchCase {
    const char* key;
    TypeNotifySfx type;
    std::function<void(KepaEngine::Audio::SoundManager&, bool)> set;
    std::function<bool(const KepaEngine::Audio::SoundManager&)> get;
};

TEST_F(SoundSwitches, EachSwitchIsStoredAndAChangeIsAnnouncedOnce) {
    using SM = KepaEngine::Audio::SoundManager;
    // The setters and getters are member function pointers held in std::function, which takes the
    // manager as its first argument.
    const std::vector<SwitchCase> cases = {
        {"Sound", TypeNotifySfx::TurnSound, &SM::setSfxOn, &SM::SfxOn},
        {"Music", TypeNotifySfx::TurnMusic, &SM::setMusicOn, &SM::MusicOn},
        {"Vibration", TypeNotifySfx::TurnVibration, &SM::setVibration, &SM::Vibration},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.key);
        NotifiLog log;
        KpEventManager::AddListener<SfxNotifi>(&log);
        EXPECT_TRUE(c.get(*sound)) << "on when never set";
        // Reading a switch that was never set gives the default without storing it.
        EXPECT_FALSE(onDisk().hasKey(c.key));

        c.set(*sound, false);
        EXPECT_FALSE(c.get(*sound));
        EXPECT_EQ(onDisk().getInt(c.key, -1), 0) << "written to the file at once";
        c.set(*sound, false);
        c.set(*sound, true);
        EXPECT_EQ(onDisk().getInt(c.key, -1), 1);
        // Three calls lead to two events: off, off again, which is silent, and on.
        const std::vector<std::pair<TypeNotifySfx, bool>> expected = {{c.type, false},
                                                                      {c.type, true}};
        EXPECT_EQ(log.seen, expected) << "setting the same value again is not announced";
        // Leaves the switch off, the opposite of its default, so that the new run below can show
        // that it read the file.
        c.set(*sound, false);
        // The log is local to this round, so it must be removed before it goes out of scope or the
        // event manager would keep a dangling pointer.
        KpEventManager::RemoveListener<SfxNotifi>(&log);
    }

    startEngine();
    EXPECT_FALSE(sound->SfxOn()) << "a new run reads the stored switches";
    EXPECT_FALSE(sound->MusicOn());
    EXPECT_FALSE(sound->Vibration());
}

TEST_F(SoundSwitches, VibrationFollowsTheStoredPreference) {
    auto& vibrator = engine::Vibrator::of(engine());
    int shakes = 0;
    vibrator.setHook([&] { ++shakes; });
    sound->vib();
    EXPECT_EQ(vibrator.count(), 1u);
    EXPECT_EQ(shakes, 1) << "the app's hook runs";
    sound->setVibration(false);
    sound->vib();
    EXPECT_EQ(vibrator.count(), 1u);

    // The preference decides, even when the field says otherwise.
    sound->vibaration = true;
    sound->vib();
    EXPECT_EQ(vibrator.count(), 1u);
}

TEST_F(SoundSwitches, MusicOffStopsEverySourceAndOnStartsThemAll) {
    auto* a = engine().activeScene().createObject("A")->addComponent<engine::AudioSource>();
    auto* b = engine().activeScene().createObject("B")->addComponent<engine::AudioSource>();
    auto* silent =
        engine().activeScene().createObject("NoClip")->addComponent<engine::AudioSource>();
    // Here b gets a clip but is not started, and silent gets none: switching music on starts the
    // first and passes over the second.
    a->setClip(clip("a", 5.0));
    b->setClip(clip("b", 5.0));
    a->setLoop(true);
    a->play();
    EXPECT_FALSE(b->isPlaying());

    sound->setMusicOn(false);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    sound->setMusicOn(true);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying()) << "every source starts, not just the ones that played";
    EXPECT_FALSE(silent->isPlaying());
}

TEST_F(SoundSwitches, APauseSilencesTheListenerUntilTheAppIsBack) {
    auto& audio = engine::AudioSystem::of(engine());
    engine().applicationPause(true);
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 0.0f);
    engine().applicationPause(false);
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 1.0f);

    // The listener's volume covers music too, so coming back must restore it to 1 even with the
    // sound switch off.
    sound->setSfxOn(false);
    engine().applicationPause(true);
    engine().applicationPause(false);
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 1.0f) << "music left on is heard again";
}

TEST_F(SoundSwitches, PreloadSourcesAreSwitchedOffAtTheFirstFrame) {
    auto* held =
        engine().activeScene().createObject("Preloaded")->addComponent<engine::AudioSource>();
    sound->preloadSource.emplace_back(held);
    // An empty entry must be passed over when the list is worked through.
    sound->preloadSource.emplace_back(nullptr);
    // Being listed changes nothing by itself; the object stays active until the first frame, so
    // entries have to be added before that.
    EXPECT_TRUE(held->gameObject().activeSelf());
    frames(1);
    EXPECT_FALSE(held->gameObject().activeSelf());
}

}  // namespace
