/*
 * Plays sound groups and single clips through the sound manager on a headless device and checks
 * which voices start, how loud they are and when their sources are freed. Playing a group draws
 * one alternative by weight and starts its clips on sources under the sound parent. One-shots
 * return to a shared pool after their length, while loops played for an owner are recorded under
 * it until they are stopped. Tests step time themselves, so checks beside a deadline can be exact
 * to one frame.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/HeadlessAudioDevice.hpp"
#include "support/RunningSound.hpp"

namespace {

using engine::AudioSource;

class SoundEffects : public mubtest::RunningSound {
  protected:
    // Returns how many voices play each clip, by clip name.
    std::map<std::string, int> playing() {
        std::map<std::string, int> out;
        for (const auto& v : device().voices())
            out[v.clip->name()] += 1;
        return out;
    }
    // Asks the manager each time, because a scene load takes the parent away and a kept pointer
    // would dangle.
    engine::SceneObject* soundParent() { return sound->parrentSound.get(); }
};

TEST_F(SoundEffects, WeightsDecideHowOftenEachAlternativeIsDrawn) {
    // Very short clips let each play end within two frames, so every round starts with no voices
    // and playing() counts that round alone.
    auto light = clip("light", 0.01);
    auto heavy = clip("heavy", 0.01);
    auto never = clip("never", 0.01);
    // The weights 1, 0 and 3 sum to 4, so heavy is due 3/4 = 0.75 of the draws and light 1/4. Mute
    // sums to 0 and has nothing to draw.
    useGroups({group("Pick", {{1, {entry(light)}}, {0, {entry(never)}}, {3, {entry(heavy)}}}),
               group("Mute", {{0, {entry(never)}}, {0, {entry(never)}}})});
    std::map<std::string, int> drawn;
    constexpr int kPlays = 2000;
    for (int i = 0; i < kPlays; ++i) {
        sound->PlaySound("Pick");
        for (const auto& [name, n] : playing())
            drawn[name] += n;
        frames(2);  // the clip ends and its source goes back to the pool
        ASSERT_TRUE(device().voices().empty());
    }
    EXPECT_EQ(drawn["never"], 0) << "weight 0 is never drawn";
    EXPECT_EQ(drawn["light"] + drawn["heavy"], kPlays);
    // Over 2000 draws the standard deviation of the share is sqrt(0.75 * 0.25 / 2000), about
    // 0.0097, so 0.03 allows about three of them. Lowering kPlays calls for a wider tolerance.
    EXPECT_NEAR(drawn["heavy"] / double(kPlays), 0.75, 0.03);
    EXPECT_LE(soundParent()->childCount(), 2u) << "the pool kept reusing its sources";

    sound->PlaySound("Mute");
    sound->PlaySound("NoSuchGroup");
    EXPECT_TRUE(device().voices().empty()) << "all weights 0, or no group: nothing plays";
}

TEST_F(SoundEffects, AllClipsOfTheAlternativePlayTogetherAtTheGroupsVolume) {
    useGroups(
        {group("Chord", {{1, {entry(clip("low", 1), 0.5f), entry(clip("high", 1), 1.0f)}}}, 0.8f)});
    sound->SfxVolume = 0.5f;
    sound->PlaySound("Chord", engine::Vec3{100, 200, 0});
    ASSERT_EQ(device().voices().size(), 2u);
    std::map<std::string, float> volumes;
    for (const auto& v : device().voices())
        volumes[v.clip->name()] = v.volume;
    // The manager's volume, the group's and the entry's are multiplied: 0.5 * 0.8 * 0.5 = 0.2 for
    // low and 0.5 * 0.8 * 1.0 = 0.4 for high.
    EXPECT_FLOAT_EQ(volumes["low"], 0.5f * 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(volumes["high"], 0.5f * 0.8f * 1.0f);
    EXPECT_EQ(soundParent()->name(), "Sound");
    EXPECT_EQ(soundParent()->child(0)->name(), "low") << "a source is named after its clip";
}

TEST_F(SoundEffects, AOneShotGoesBackToThePoolAfterItsLengthAndIsReused) {
    auto coin = clip("coin", 0.25);
    AudioSource* first = sound->PlaySound(coin, {});
    AudioSource* second = sound->PlaySound(coin, {});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second) << "two quick plays need two sources";
    // The pool lists sources in use as well as idle ones, so it already holds both while they
    // play. It is a static member, not part of one manager.
    EXPECT_EQ(SoundManager::PoolInGameAudios.size(), 2u);

    // One frame short of the clip's 0.25 seconds the source must still be active; the next frame
    // completes the length and switches it off.
    seconds(0.25 - kFrame);
    EXPECT_TRUE(first->gameObject().activeSelf());
    frames(1);
    EXPECT_FALSE(first->gameObject().activeSelf()) << "back in the pool";
    EXPECT_FALSE(second->gameObject().activeSelf());

    // Both sources are idle, so either may come back; the child count staying at 2 shows that no
    // third one was made.
    AudioSource* again = sound->PlaySound(coin, {});
    EXPECT_TRUE(again == first || again == second);
    EXPECT_TRUE(again->isPlaying());
    EXPECT_EQ(soundParent()->childCount(), 2u);

    // A pooled source that was destroyed is dropped on the next search, not reused.
    seconds(0.3);
    first->gameObject().destroy();
    frames(1);
    // An idle coin source is still in the pool, yet the different clip gets a source of its own,
    // which brings the count back to 2.
    sound->PlaySound(clip("other", 0.1), {});
    EXPECT_EQ(SoundManager::PoolInGameAudios.size(), 2u) << "one gone, one new";
    for (const auto& pooled : SoundManager::PoolInGameAudios)
        EXPECT_TRUE(pooled);
}

TEST_F(SoundEffects, ASceneLoadTakesThePoolAndTheSoundParentWithIt) {
    engine().registerScene("Next", [](engine::Scene&) {});
    sound->PlaySound(clip("coin", 0.1), {});
    // The manager outlives the load, but the pool's sources and the sound parent belong to the old
    // scene. The next play must therefore manage without both, and a pool of 1 rather than 2 shows
    // that the old entry is gone.
    engine().loadScene("Next");
    frames(1);
    EXPECT_EQ(sound->parrentSound.get(), nullptr);
    AudioSource* fresh = sound->PlaySound(clip("coin", 0.1), {});
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(SoundManager::PoolInGameAudios.size(), 1u);
    EXPECT_TRUE(sound->isLive()) << "the manager itself lives on";
}

TEST_F(SoundEffects, WithSoundEffectsOffNothingPlays) {
    useGroups({group("Tap", {{1, {entry(clip("tap", 0.1))}}})});
    sound->setSfxOn(false);
    // The one switch silences both ways of playing, by clip and by group name; the clip form shows
    // it by returning null.
    EXPECT_EQ(sound->PlaySound(clip("tap", 0.1), {}), nullptr);
    sound->PlaySound("Tap");
    frames(1);
    EXPECT_EQ(device().started(), 0u);
    EXPECT_EQ(sound->PlaySound(std::shared_ptr<const engine::AudioClip>(), {}), nullptr);
}

TEST_F(SoundEffects, DelayedClipsWaitRealSecondsEvenWhenTheGameIsPaused) {
    // The arguments of entry after the clip are volume, delay and looping, so later plays at full
    // volume after half a second.
    useGroups({group("Late", {{1, {entry(clip("now", 1)), entry(clip("later", 1), 1, 0.5f)}}})});
    // A time scale of 0 stops game time, so the delayed clip can start only if its wait runs on
    // unscaled time.
    engine().setTimeScale(0.0f);
    sound->PlaySound("Late");
    EXPECT_EQ(playing(), (std::map<std::string, int>{{"now", 1}}));
    seconds(0.5 - kFrame);
    EXPECT_EQ(playing().count("later"), 0u);
    frames(1);
    EXPECT_EQ(playing().count("later"), 1u);

    bool called = false;
    // Still at time scale 0, so the callback has to use the unscaled clock too. It captures a
    // local by reference and must not run after the test ends.
    sound->delayAction(0.25f, [&] { called = true; });
    seconds(0.25);
    EXPECT_TRUE(called);
}

// Adds two looping groups and puts one state, Flying, in force. The owner belongs to the active
// scene, and the raw pointer here does not keep it alive.
class LoopingSounds : public SoundEffects {
  protected:
    LoopingSounds() {
        useGroups({group("Hum", {{1, {entry(clip("hum", 0.5), 1, 0, true)}}}),
                   group("Buzz", {{1, {entry(clip("buzz", 0.5), 1, 0, true)}}})});
        sound->states = {"Flying"};
        owner = engine().activeScene().createObject("Bee");
    }
    // Returns the sources recorded for `who`, over all its calls.
    std::size_t recorded(engine::SceneObject* who) {
        std::size_t n = 0;
        for (const auto& info : sound->callers) {
            if (info.owner.get() != who) continue;
            // A record keeps the sources of each call apart, so the sizes are added up over the
            // calls.
            for (const auto& call : info.dictAudios)
                n += call.audios.size();
        }
        return n;
    }
    engine::SceneObject* owner = nullptr;
};

TEST_F(LoopingSounds, AreRecordedByOwnerAndStoppedByGroup) {
    sound->PlaySound("Hum", owner);
    sound->PlaySound("Buzz", owner);
    sound->PlaySound("Hum");  // no owner: plays, but nobody can stop it by name
    // Two seconds are four times the clips' 0.5 seconds, so a sound that did not loop would have
    // ended by now.
    seconds(2.0);
    EXPECT_EQ(playing(), (std::map<std::string, int>{{"buzz", 1}, {"hum", 2}})) << "they loop";
    EXPECT_EQ(recorded(owner), 2u);
    EXPECT_TRUE(SoundManager::PoolInGameAudios.empty()) << "loops are not pooled";

    sound->StopSoundGroupName("Hum", owner);
    frames(1);
    // The hum that is left is the one played without an owner; a stop that names an owner reaches
    // that owner's record alone.
    EXPECT_EQ(playing(), (std::map<std::string, int>{{"buzz", 1}, {"hum", 1}}));
    EXPECT_EQ(recorded(owner), 1u);
    sound->StopSoundGroupName("Hum", owner);  // already stopped: nothing more
    // The owner is part of the lookup: Buzz with a null owner is not the bee's Buzz, which plays
    // on.
    sound->StopSoundGroupName("Buzz", nullptr);
    frames(1);
    EXPECT_EQ(playing().count("buzz"), 1u);
}

TEST_F(LoopingSounds, PlayOnlyInTheirStateAndStopByState) {
    sound->PlaySound("Hum", owner, "Swimming");
    EXPECT_TRUE(playing().empty()) << "a state not in force plays nothing";
    sound->PlaySound("Hum", owner, "Flying");
    sound->PlaySound("Buzz", owner);
    // Three calls give two recorded sources, because the play refused for its state leaves no
    // record.
    EXPECT_EQ(recorded(owner), 2u);

    sound->StopSoundGroupState("", owner);
    EXPECT_EQ(recorded(owner), 2u) << "an empty state stops nothing";
    sound->StopSoundGroupState("Flying", owner);
    frames(1);
    // Buzz was played without a state, so a stop by state passes it by.
    EXPECT_EQ(playing(), (std::map<std::string, int>{{"buzz", 1}}));
}

TEST_F(LoopingSounds, CleaningUpStopsTheSoundsOfOwnersThatAreGone) {
    engine::SceneObject* stays = engine().activeScene().createObject("Wasp");
    sound->PlaySound("Hum", owner);
    sound->PlaySound("Buzz", stays);
    // A loop started straight from a clip has no owner, so cleaning up leaves it alone and the
    // caller must keep the returned source to stop it.
    AudioSource* single = sound->PlaySound(clip("drone", 1.0), {}, true);
    owner->destroy();
    frames(1);
    EXPECT_EQ(playing().size(), 3u) << "nothing stops on its own";
    // Loops of a destroyed owner go on sounding until this call, which stops them and also drops
    // the owner's record, leaving the wasp's as the single entry.
    sound->cleanAudio();
    frames(1);
    EXPECT_EQ(playing(), (std::map<std::string, int>{{"buzz", 1}, {"drone", 1}}));
    ASSERT_EQ(sound->callers.size(), 1u);
    EXPECT_EQ(sound->callers[0].owner.get(), stays);

    sound->StopLoopingSound(single);
    sound->StopLoopingSound(nullptr);
    frames(1);
    EXPECT_EQ(playing(), (std::map<std::string, int>{{"buzz", 1}}));
}

TEST_F(SoundEffects, TheShippedGroupsPlayTheGeneratedSounds) {
    for (const char* name : {"CoinClick", "CoinClickPure", "EggBreak", "Mixing", "ShopBuy",
                             "RewardSpin", "BoxRewardRun", "Wheel"}) {
        SCOPED_TRACE(name);
        const std::size_t before = device().started();
        sound->PlaySound(name);
        frames(2);  // clips load on the next frame the first time
        // Whichever alternative is drawn, a shipped group is expected to start exactly one voice.
        EXPECT_EQ(device().started(), before + 1);
    }
    const std::size_t before = device().started();
    sound->PlaySound("CoinClickPure");
    // No frame is stepped here, since the loop above has already made this group's clip load.
    EXPECT_EQ(device().started(), before + 1) << "once loaded, a clip plays at once";
}

}  // namespace
