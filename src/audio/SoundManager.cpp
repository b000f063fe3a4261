/*
 * Turns a group name into playing sources and keeps track of them until they end. A named call
 * goes through playGroupSound, which draws a clip set, then for each clip through withClip (load),
 * afterDelay (wait) and the clip overload of PlaySound, which finds or makes the source. Either
 * middle step may finish in a later frame, so what follows works on copies and Refs and checks
 * them again. One-shots end by their own timer and return to the shared pool; loops are listed in
 * callers until a stop call or cleanAudio destroys them.
 */
#include "audio/SoundManager.hpp"

#include <algorithm>

#include "audio/AudioDatabase.hpp"
#include "audio/GamePreferences.hpp"
#include "core/AudioEvents.hpp"
#include "core/KpEventManager.hpp"
#include "engine/assets/AssetManifest.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/audio/AudioAssetKinds.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/Vibrator.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "util/AssetHolder.hpp"
#include "util/AssetLoading.hpp"

namespace KepaEngine::Audio {

using engine::AudioClip;
using engine::AudioSource;
using engine::Ref;
using engine::SceneObject;

void SoundManager::onAwake() {
    // The kinds the database and its clips load as; registered here so the sound works in
    // any start-up that has an asset system, whoever set it up.
    auto& assets = engine().extension<engine::AssetSystem>();
    if (!assets.hasKind("audio")) engine::registerAudioAssetKinds(assets);
    if (!assets.hasKind("audiodatabase")) registerAudioDatabaseKind(assets);

    const engine::PlayerPrefs& prefs = GamePreferences::of(engine()).prefs();
    // Set directly rather than through storeSwitch, so start-up neither writes the preferences nor
    // sends events. A stored value other than 1 reads as off.
    sfxOn = prefs.getInt(kSoundKey, 1) == 1;
    musicOn = prefs.getInt(kMusicKey, 1) == 1;
    vibaration = prefs.getInt(kVibrationKey, 1) == 1;
}

void SoundManager::start() {
    for (const Ref<AudioSource>& source : preloadSource) {
        if (AudioSource* s = source.get()) s->gameObject().setActive(false);
    }
}

void SoundManager::onApplicationPause(bool paused) {
    // Back from a pause everything is heard again: the switches already keep effects and
    // music from starting, so muting the listener here would only silence music that the
    // player left on.
    engine::AudioSystem::of(engine()).setListenerVolume(paused ? 0.0f : 1.0f);
}

// ---- switches ------------------------------------------------------------------------------

void SoundManager::storeSwitch(bool& field, bool on, const char* key,
                               Mub::TypeNotifySfx notifyType) {
    // Compared before the field is overwritten. The value is saved even when it is unchanged; only
    // the event depends on this.
    const bool changed = field != on;
    field = on;
    engine::PlayerPrefs& prefs = GamePreferences::of(engine()).prefs();
    prefs.setInt(key, on ? 1 : 0);
    // Written at once: a switch flipped just before the app is killed must not come back.
    prefs.save();
    // Sent last, so a listener that reads the field or the preferences finds the new value.
    if (changed) KepaEngine::Tools::KpEventManager::TriggerEvent(Mub::SfxNotifi(notifyType, on));
}

void SoundManager::setSfxOn(bool on) {
    storeSwitch(sfxOn, on, kSoundKey, Mub::TypeNotifySfx::TurnSound);
}

void SoundManager::setMusicOn(bool on) {
    // The switch is stored and announced before any source is touched. The loop below also runs
    // when the value did not change.
    storeSwitch(musicOn, on, kMusicKey, Mub::TypeNotifySfx::TurnMusic);
    for (AudioSource* source : engine().findObjectsOfType<AudioSource>()) {
        if (!source->isLive() || !source->clip()) continue;
        if (on) {
            source->play();
        } else {
            source->stop();
        }
    }
}

void SoundManager::setVibration(bool on) {
    storeSwitch(vibaration, on, kVibrationKey, Mub::TypeNotifySfx::TurnVibration);
}

void SoundManager::vib() {
    // The stored preference decides, not the field: the settings may have been changed
    // behind the manager's back.
    if (GamePreferences::of(engine()).prefs().getInt(kVibrationKey, 1) == 1) {
        engine::Vibrator::of(engine()).vibrate();
    }
}

// ---- database and clips --------------------------------------------------------------------

AudioDatabase& SoundManager::database() {
    // Looks in order at the cached database, the asset holder and the asset system, and caches
    // what it finds, so the search runs once.
    if (database_) return *database_;
    KepaEngine::Tools::AssetHolder* holder = KepaEngine::Tools::AssetHolder::Instance();
    if (holder != nullptr) database_ = holder->FindAsset<AudioDatabase>();
    if (!database_) {
        auto& assets = engine().extension<engine::AssetSystem>();
        // An address the manifest does not list is not loaded; the search then ends at the empty
        // database below.
        if (assets.manifest().find(AudioDatabase::kAddress) != nullptr) {
            engine::AssetResult result = assets.loadNow(AudioDatabase::kAddress);
            database_ = result.as<AudioDatabase>();
            if (!database_) engine::log().error("audio: {}", result.error);
        }
        if (database_) {
            // Handing the database to the holder lets a later FindAsset get it without another
            // load.
            if (auto* keeper = KepaEngine::Tools::AssetHolder::Ensure()) {
                keeper->addLoadedItem({database_});
            }
        }
    }
    if (!database_) {
        engine::log().error("audio: no audio database; the game plays no sound groups");
        // Callers get a reference, so there must be an object. Since the empty one is cached too,
        // the error is logged once and later calls return at the top until setDatabase puts in
        // another.
        database_ = std::make_shared<AudioDatabase>();
    }
    return *database_;
}

void SoundManager::withClip(AudioClipEntry& entry,
                            std::function<void(std::shared_ptr<const AudioClip>)> then) {
    // The reference may already be loaded by someone else; keeping its clip in the entry lets
    // later plays skip this step. With a clip at hand `then` runs before withClip returns,
    // otherwise when the load completes.
    if (!entry.Clip) entry.Clip = entry.clipRef.as<AudioClip>();
    if (entry.Clip) {
        then(entry.Clip);
        return;
    }
    // The database stays alive in the manager, but a test may swap it: only a database that
    // is still the one in use gets the clip stored in its entry.
    std::weak_ptr<AudioDatabase> owner = database_;
    // A bare pointer into the database, used only after `owner` is found alive. The entry must
    // stay in place while the load runs.
    AudioClipEntry* slot = &entry;
    KepaEngine::Tools::AssetLoading::loadAssetWrapped<AudioClip>(
        entry.clipRef,
        [owner, slot, then = std::move(then)](std::shared_ptr<AudioClip> clip) {
            if (!clip) return;  // logged by the loader; this entry plays nothing
            if (!owner.expired()) slot->Clip = clip;
            then(clip);
        },
        false);
}

// Picks the first index whose running sum exceeds r. With weights 2, 0, 3 the sum is 5: r = 1
// gives index 0, since 2 > 1, and r = 2 gives index 2, since the running sum is still 2 at index 1
// and reaches 5 at index 2. A weight of 0 is therefore never picked, and negative weights count as
// 0. An empty list gives -1.
int SoundManager::drawAlternative(const std::vector<int>& weights) {
    int sum = 0;
    for (int w : weights)
        sum += std::max(w, 0);
    if (sum <= 0) return -1;
    const int r = engine().random().range(0, sum);
    int running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        running += std::max(weights[i], 0);
        if (running > r) return static_cast<int>(i);
    }
    return -1;
}

// ---- timers --------------------------------------------------------------------------------

engine::Routine SoundManager::delayRoutine(double seconds, std::function<void()> action) {
    // Both parameters are taken by value, so the action lives in the routine across the wait and
    // does not depend on the caller's variables.
    co_await engine::waitRealSeconds(seconds);
    action();
}

engine::RoutineHandle SoundManager::delayAction(float pDelay, std::function<void()> pAction) {
    return startRoutine(delayRoutine(pDelay, std::move(pAction)));
}

void SoundManager::afterDelay(float delay, std::function<void()> action) {
    // A zero delay runs the action inside this call, with no routine. A clip that is loaded and
    // has no delay is thus playing, and recorded if it loops, by the time the group call returns.
    if (delay != 0.0f) {
        delayAction(delay, std::move(action));
    } else {
        action();
    }
}

// ---- effects -------------------------------------------------------------------------------

SceneObject& SoundManager::soundParent() {
    // An object marked for destruction can still be reached through the Ref, and sources added
    // under it would go with it, so a new parent is made in the active scene.
    if (SceneObject* parent = parrentSound.get(); parent && !parent->isBeingDestroyed()) {
        return *parent;
    }
    SceneObject* made = engine().activeScene().createObject("Sound");
    parrentSound = made;
    return *made;
}

void SoundManager::PlaySound(const std::string& pGroupName, SceneObject* pOwner,
                             const std::string& conditionstate) {
    // Every group of that name plays; the database never changes while it is walked here.
    for (SoundGroup& group : database().groups) {
        if (group.groupName == pGroupName) playGroupSound(group, pOwner, conditionstate);
    }
}

void SoundManager::PlaySound(const std::string& pGroupName, engine::Vec3 /*location*/,
                             SceneObject* pOwner, const std::string& conditionstate) {
    PlaySound(pGroupName, pOwner, conditionstate);
}

void SoundManager::playGroupSound(SoundGroup& group, SceneObject* pOwner,
                                  const std::string& conditionstate) {
    // The state is tested once, before the draw; clips still loading or waiting do not test it
    // again. An empty state means no condition.
    if (!conditionstate.empty() && !checkStateCondition(conditionstate)) return;
    std::vector<int> weights;
    for (const SoundClipSet& set : group.clips)
        weights.push_back(set.weight);
    const int chosen = drawAlternative(weights);
    if (chosen < 0) return;

    // The callbacks can outlive the manager and the owner, so they hold Refs to both.
    const Ref<SoundManager> self(this);
    const Ref<SceneObject> owner(pOwner);
    // Remembers that an owner was given, because an empty Ref alone cannot tell "no owner" from
    // "owner gone".
    const bool hasOwner = pOwner != nullptr;
    SoundClipSet& set = group.clips[static_cast<std::size_t>(chosen)];
    for (AudioClipEntry& entry : set.elements) {
        // A group volume of 0.8 and an entry volume of 0.5 give 0.4, which PlaySound multiplies by
        // SfxVolume.
        const float volume = group.volume * entry.volume;
        const bool loop = entry.isLoop;
        const float delay = entry.delay;
        std::string name = group.groupName;
        withClip(entry, [self, owner, hasOwner, volume, loop, delay, name,
                         conditionstate](std::shared_ptr<const AudioClip> clip) {
            SoundManager* manager = self.get();
            if (manager == nullptr) return;
            manager->afterDelay(
                delay, [self, owner, hasOwner, volume, loop, name, conditionstate, clip] {
                    SoundManager* m = self.get();
                    if (m == nullptr) return;
                    // A looping sound for an owner that is already gone would never be stopped.
                    if (loop && hasOwner && !owner) return;
                    // sfxOn is tested inside this call, after the load and the delay, so effects
                    // switched off in the meantime keep the clip from starting.
                    AudioSource* source = m->PlaySound(clip, engine::Vec3{}, loop, volume);
                    // One-shots are not recorded, since their timer ends them.
                    if (source != nullptr && loop && owner) {
                        record(m->callers, owner.get(), name, conditionstate, source);
                    }
                });
        });
    }
}

AudioSource* SoundManager::PlaySound(std::shared_ptr<const AudioClip> sfx, engine::Vec3 location,
                                     bool loop, float pFactorSpeed) {
    if (!sfxOn || !sfx) return nullptr;
    SceneObject& parent = soundParent();

    AudioSource* source = nullptr;
    // The scan goes through the whole pool even after a match, so that dead sources are dropped on
    // the way.
    for (auto it = PoolInGameAudios.begin(); it != PoolInGameAudios.end();) {
        AudioSource* pooled = it->get();
        if (pooled == nullptr || pooled->gameObject().isBeingDestroyed()) {
            it = PoolInGameAudios.erase(it);
            continue;
        }
        // An inactive object marks an idle source, and the clip must be the same object, not just
        // one of the same name. Take a 2 second clip played at 0, 1 and 2.5 seconds: at 1 the
        // first source is still active, so a second one is made; at 2.5 the first has been idle
        // since 2 and is reused.
        if (source == nullptr && !pooled->gameObject().activeSelf() && pooled->clip() == sfx) {
            source = pooled;
        }
        ++it;
    }
    if (source == nullptr) {
        SceneObject* object = parent.createChild(sfx->name());
        object->setLocalPosition(location);
        source = object->addComponent<AudioSource>();
        source->setClip(sfx);
        // Loops stay out of the pool; they are destroyed when stopped, not switched off for reuse.
        if (!loop) PoolInGameAudios.emplace_back(source);
    }
    source->gameObject().setActive(true);
    source->setVolume(SfxVolume * pFactorSpeed);
    source->setLoop(loop);
    source->play();

    if (!loop) {
        const Ref<AudioSource> played(source);
        // Read after play(), so the number stands for this play and the timer can tell it from a
        // later one.
        const std::uint64_t playCount = source->playCount();
        delayAction(static_cast<float>(sfx->length()), [played, playCount] {
            AudioSource* s = played.get();
            // Gone: the pool drops it on its next search. Played again since: that play's own
            // timer will see to it.
            if (s == nullptr || s->playCount() != playCount) return;
            // The pool is static, so this needs no manager. A source no longer in it would not be
            // found for reuse, and is destroyed instead of switched off.
            const bool pooled = std::find(PoolInGameAudios.begin(), PoolInGameAudios.end(),
                                          played) != PoolInGameAudios.end();
            if (pooled) {
                s->gameObject().setActive(false);
            } else {
                s->gameObject().destroy();
            }
        });
    }
    return source;
}

void SoundManager::StopLoopingSound(AudioSource* source) {
    // The entry in callers stays; its Ref no longer leads to a source once the object is gone, and
    // destroySources skips it.
    if (source != nullptr && !source->isDestroyed()) source->gameObject().destroy();
}

SoundCallerInfo* SoundManager::recordOf(std::vector<SoundCallerInfo>& list,
                                        const SceneObject* owner) {
    // Needed because the Ref of a destroyed owner gives null: without this test a null owner would
    // match the record of one that is gone.
    if (owner == nullptr) return nullptr;
    for (SoundCallerInfo& info : list) {
        if (info.owner.get() == owner) return &info;
    }
    return nullptr;
}

// Files a source under owner, then under group and state together. Repeated calls with the same
// three share one entry, so a single stop ends the sources of all of them.
void SoundManager::record(std::vector<SoundCallerInfo>& list, SceneObject* owner,
                          const std::string& groupName, const std::string& conditionstate,
                          AudioSource* source) {
    SoundCallerInfo* info = recordOf(list, owner);
    if (info == nullptr) {
        list.push_back(SoundCallerInfo{Ref<SceneObject>(owner), {}});
        // Taken after push_back, which may move the whole list and leave earlier pointers into it
        // dangling.
        info = &list.back();
    }
    auto it = std::find_if(
        info->dictAudios.begin(), info->dictAudios.end(), [&](const SoundInfoFromCaller& call) {
            return call.groupName == groupName && call.conditionstate == conditionstate;
        });
    if (it == info->dictAudios.end()) {
        info->dictAudios.push_back(SoundInfoFromCaller{groupName, conditionstate, {}});
        // push_back may invalidate the iterator, so it is fetched again from the end.
        it = std::prev(info->dictAudios.end());
    }
    it->audios.emplace_back(source);
}

namespace {

void destroySources(const SoundInfoFromCaller& call) {
    for (const Ref<AudioSource>& source : call.audios) {
        if (AudioSource* s = source.get()) s->gameObject().destroy();
    }
}

}  // namespace

// Finds the oldest matching entry whatever its state. Sources are destroyed before the entry is
// erased, as the entry holds the only list of them used here. The owner's record stays, even when
// empty, until cleanAudio finds the owner gone.
void SoundManager::StopSoundGroupName(const std::string& pGroupName, SceneObject* pOwner) {
    SoundCallerInfo* info = recordOf(callers, pOwner);
    if (info == nullptr) return;
    auto it = std::find_if(info->dictAudios.begin(), info->dictAudios.end(),
                           [&](const SoundInfoFromCaller& c) { return c.groupName == pGroupName; });
    if (it == info->dictAudios.end()) return;
    destroySources(*it);
    info->dictAudios.erase(it);
}

void SoundManager::StopSoundGroupState(const std::string& pState, SceneObject* pOwner) {
    // Calls made without a condition are recorded with an empty state, so an empty pState would
    // match and stop them.
    if (pState.empty()) return;
    SoundCallerInfo* info = recordOf(callers, pOwner);
    if (info == nullptr) return;
    auto it =
        std::find_if(info->dictAudios.begin(), info->dictAudios.end(),
                     [&](const SoundInfoFromCaller& c) { return c.conditionstate == pState; });
    if (it == info->dictAudios.end()) return;
    destroySources(*it);
    info->dictAudios.erase(it);
}

void SoundManager::cleanAudio() {
    // Walks backwards so that erasing moves only records already visited: with three records,
    // erasing index 1 shifts the one at index 2, which is done, and index 0 comes next. The test
    // happens before the decrement, so the unsigned index enters the body as size - 1 down to 0,
    // and an empty list is skipped.
    for (std::size_t i = callers.size(); i-- > 0;) {
        if (callers[i].owner) continue;
        for (const SoundInfoFromCaller& call : callers[i].dictAudios)
            destroySources(call);
        callers.erase(callers.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool SoundManager::checkStateCondition(const std::string& pState) const {
    // An exact match against the list; the empty state gets no special treatment here, so
    // playGroupSound tests for it first.
    return std::find(states.begin(), states.end(), pState) != states.end();
}

}  // namespace KepaEngine::Audio
