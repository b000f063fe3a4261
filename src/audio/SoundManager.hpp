#pragma once

// The game's sound: plays effects by group name from the audio database, keeps the player's
// three switches (sound effects, music, vibration), vibrates the phone, and runs a music layer
// with fades. One per run (a persistent singleton).
//
// Contract, in short:
// - The switches live in the player preferences ("Sound", "Music", "Vibration": 1 on, 0 off,
//   1 when never set). Setting one stores and writes it; a real change is announced with an
//   SfxNotifi. Music on/off also starts/stops every audio source of the scene.
// - A group call draws one weighted alternative (from the engine's seeded random source) and
//   plays all its clips, each after its own delay, loading clips on first use. Unknown
//   groups, a condition state not in `states`, or all weights 0 play nothing.
// - One-shots play on pooled sources under the "Sound" object: a finished one goes back to the
//   pool after its clip's length (real time) and the next play of the same clip reuses it.
// - Looping effects played for an owner are recorded under it, to be stopped by group or
//   state, or cleaned up with cleanAudio() once the owner is gone.
// - Music sources are children of the manager, looping, faded in and out on real time through
//   tweens; a music call without an owner is recorded under the manager itself, so stopping
//   by name with no owner stops it.
// - Timers and delays run on real seconds: a slowed or paused game does not hold sounds back.
// Everything runs on the main thread; clip loads complete on it too.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundCallerInfo.hpp"
#include "core/PersistentSingleton.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
class AudioClip;
class AudioSource;
class SceneObject;
}  // namespace engine

namespace Mub {
enum class TypeNotifySfx;
}

namespace KepaEngine::Audio {

class AudioDatabase;
struct AudioClipEntry;
struct SoundGroup;

class SoundManager : public KepaEngine::Tools::PersistentSingleton<SoundManager> {
  public:
    // The preference keys of the three switches.
    static constexpr const char* kSoundKey = "Sound";
    static constexpr const char* kMusicKey = "Music";
    static constexpr const char* kVibrationKey = "Vibration";

    bool musicOn = true;
    float MusicVolume = 0.3f;  // volume of the single background track
    bool sfxOn = true;
    float SfxVolume = 1.0f;  // base volume of effects and music groups
    engine::Ref<engine::AudioSource> _backgroundMusic;
    // Pooled one-shot sources, shared by the whole process; destroyed ones are dropped on use.
    static inline std::vector<engine::Ref<engine::AudioSource>> PoolInGameAudios;
    engine::Ref<engine::SceneObject> parrentSound;  // "Sound", parent of all effect sources
    std::vector<std::string> states;                // condition states now in force
    std::vector<SoundCallerInfo> callers;           // looping effect sources, by owner
    std::vector<SoundCallerInfo> musicCallers;      // music sources, by owner
    std::vector<engine::Ref<engine::AudioSource>> preloadSource;  // switched off at start
    std::map<std::string, int> preloadCache;  // music group -> alternative drawn in advance
    bool vibaration = true;

    // Returns the sound-effect switch.
    bool SfxOn() const { return sfxOn; }
    // Sets the sound-effect switch, stores it and announces a change (TurnSound).
    void setSfxOn(bool on);
    // Returns the music switch.
    bool MusicOn() const { return musicOn; }
    // Sets the music switch, stores it, announces a change (TurnMusic), then starts (on) or
    // stops (off) every audio source of the scene.
    void setMusicOn(bool on);
    // Returns the vibration switch.
    bool Vibration() const { return vibaration; }
    // Sets the vibration switch, stores it and announces a change (TurnVibration).
    void setVibration(bool on);

    // Vibrates once when the stored "Vibration" preference is 1.
    void vib();

    // Plays every sound group named `pGroupName` (see playGroupSound); nothing for an unknown
    // name.
    void PlaySound(const std::string& pGroupName, engine::SceneObject* pOwner = nullptr,
                   const std::string& conditionstate = {});
    // The same; `location` is not used (the game's sound is not positional).
    void PlaySound(const std::string& pGroupName, engine::Vec3 location,
                   engine::SceneObject* pOwner = nullptr, const std::string& conditionstate = {});
    // Plays one clip at SfxVolume x pFactorSpeed on a pooled (one-shot) or new (looping)
    // source; returns it, or none when sound effects are off or there is no clip.
    engine::AudioSource* PlaySound(std::shared_ptr<const engine::AudioClip> sfx,
                                   engine::Vec3 location, bool loop = false,
                                   float pFactorSpeed = 1.0f);
    // Destroys the object of `source` (at the end of the frame); nothing for none.
    void StopLoopingSound(engine::AudioSource* source);

    // Destroys the sources of `pOwner`'s first call of group `pGroupName` and forgets it.
    void StopSoundGroupName(const std::string& pGroupName, engine::SceneObject* pOwner);
    // Destroys the sources of `pOwner`'s first call made with state `pState` and forgets it;
    // an empty state does nothing.
    void StopSoundGroupState(const std::string& pState, engine::SceneObject* pOwner);
    // Destroys the sources of every owner that has been destroyed, and forgets them.
    void cleanAudio();
    // Returns whether `pState` is in `states`.
    bool checkStateCondition(const std::string& pState) const;

    // Plays every music group named `pGroupName`: its preloaded alternative or a fresh draw,
    // each clip as background music faded in over pSmoothTime seconds; recorded under
    // `pOwner` (none: the manager).
    void PlayMusic(const std::string& pGroupName, bool singleton = true,
                   engine::SceneObject* pOwner = nullptr, const std::string& conditionstate = {},
                   float pSmoothTime = 0.0f);
    // Draws the alternative of every music group named `pGroupName` now, remembers it for the
    // next PlayMusic and loads its clips.
    void Preload(const std::string& pGroupName);
    // Fades out over pTimeSmooth seconds, then switches off, the sources of the first music
    // call of `pGroupName` recorded under `pOwner` (none: the manager), and forgets the call.
    void StopMusicGroupName(const std::string& pGroupName, engine::SceneObject* pOwner = nullptr,
                            float pTimeSmooth = 0.0f);
    // The same for every music call of every owner.
    void StopAllMusic(float pTimeSmooth = 0.0f);
    // Plays `Music` looping on a child of the manager named after it, its volume rising from 0
    // to SfxVolume x pFactorVolume over pSmoothTime seconds; returns the source. Returns none
    // when music is off, or when `singleton` and the clip already plays.
    engine::AudioSource* PlayBackgroundMusic(std::shared_ptr<const engine::AudioClip> Music,
                                             bool singleton, float pFactorVolume,
                                             float pSmoothTime);
    // Makes `source` the single background track at MusicVolume, looping, stopping the one
    // before; nothing when music is off or it already plays that clip (or one of that name).
    void PlayBackgroundMusic(engine::AudioSource* source);

    // Calls pAction after pDelay real seconds, unless the manager goes first.
    engine::RoutineHandle delayAction(float pDelay, std::function<void()> pAction);

    // Returns the audio database: the one set here, else the one the asset holder keeps, else
    // "Database/Audio" loaded now (and handed to the holder); an empty one (logged) when none
    // can be had.
    AudioDatabase& database();
    // Uses `database` from now on (tests, tools).
    void setDatabase(std::shared_ptr<AudioDatabase> database) { database_ = std::move(database); }

  protected:
    void onAwake() override;
    void start() override;
    void onApplicationPause(bool paused) override;

  private:
    // Plays one drawn alternative of `group` for `pOwner` (see the class comment).
    void playGroupSound(SoundGroup& group, engine::SceneObject* pOwner,
                        const std::string& conditionstate);
    // Returns the index of a weighted draw among `weights`, or -1 when they sum to 0.
    int drawAlternative(const std::vector<int>& weights);
    // Hands `entry`'s clip to `then` (at once when loaded; none when it cannot be loaded).
    void withClip(AudioClipEntry& entry,
                  std::function<void(std::shared_ptr<const engine::AudioClip>)> then);
    // Runs `action` after `delay` real seconds, or at once when it is 0.
    void afterDelay(float delay, std::function<void()> action);
    // Adds `source` to the record of `owner`'s call of `groupName` with `conditionstate`.
    static void record(std::vector<SoundCallerInfo>& list, engine::SceneObject* owner,
                       const std::string& groupName, const std::string& conditionstate,
                       engine::AudioSource* source);
    // Returns the record of `owner`, or none.
    static SoundCallerInfo* recordOf(std::vector<SoundCallerInfo>& list,
                                     const engine::SceneObject* owner);
    // Fades `source` to silence over `seconds` of real time, then switches its object off.
    void fadeOut(engine::AudioSource* source, float seconds);
    // Stores a switch in the preferences and announces it when it changed.
    void storeSwitch(bool& field, bool on, const char* key, Mub::TypeNotifySfx notifyType);
    engine::Routine delayRoutine(double seconds, std::function<void()> action);
    engine::SceneObject& soundParent();

    std::shared_ptr<AudioDatabase> database_;
    std::vector<engine::Ref<engine::AudioSource>> fadingOut_;
};

}  // namespace KepaEngine::Audio
