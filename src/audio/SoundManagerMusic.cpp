// The sound manager's music layer: music groups, the background track, fades and stops.

#include <algorithm>

#include "audio/AudioDatabase.hpp"
#include "audio/SoundManager.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/PropertyTween.hpp"
#include "engine/tween/TweenManager.hpp"

namespace KepaEngine::Audio {

using engine::AudioClip;
using engine::AudioSource;
using engine::Ref;
using engine::SceneObject;

namespace {

// Keeps the order of group.clips, so a position drawn from these weights is also the index of the
// clip set.
std::vector<int> weightsOf(const MusicGroup& group) {
    std::vector<int> weights;
    for (const MusicClipSet& set : group.clips)
        weights.push_back(set.weight);
    return weights;
}

}  // namespace

// Plays one clip set from each group of this name. The set is the one Preload remembered or else a
// weighted draw, and each of its entries goes through withClip, then its own delay, then
// PlayBackgroundMusic. The resulting source is recorded under the owner, which is how
// StopMusicGroupName finds it later.
void SoundManager::PlayMusic(const std::string& pGroupName, bool singleton, SceneObject* pOwner,
                             const std::string& conditionstate, float pSmoothTime) {
    SceneObject* owner = pOwner != nullptr ? pOwner : &gameObject();
    // The callbacks below may run after this call has returned, when the manager or the owner may
    // be gone, so they hold Refs and test them instead of keeping plain pointers.
    const Ref<SoundManager> self(this);
    const Ref<SceneObject> ownerRef(owner);
    for (MusicGroup& group : database().musics) {
        if (group.groupName != pGroupName) continue;
        if (!conditionstate.empty() && !checkStateCondition(conditionstate)) continue;
        int chosen = -1;
        if (auto cached = preloadCache.find(group.groupName); cached != preloadCache.end()) {
            chosen = cached->second;
            // A remembered choice serves one play only; the next play draws afresh unless Preload
            // runs again.
            preloadCache.erase(cached);
        }
        // A remembered index can only be out of range if the database was swapped meanwhile.
        if (chosen < 0 || chosen >= static_cast<int>(group.clips.size())) {
            chosen = drawAlternative(weightsOf(group));
        }
        if (chosen < 0) continue;
        for (AudioClipEntry& entry : group.clips[static_cast<std::size_t>(chosen)].elements) {
            // Group and entry volumes multiply: 0.5 and 0.8 give a factor of 0.4, which
            // PlayBackgroundMusic scales once more.
            const float volume = group.volume * entry.volume;
            const float delay = entry.delay;
            std::string name = group.groupName;
            withClip(entry, [self, ownerRef, singleton, volume, delay, name, conditionstate,
                             pSmoothTime](std::shared_ptr<const AudioClip> clip) {
                if (SoundManager* manager = self.get()) {
                    manager->afterDelay(delay, [self, ownerRef, singleton, volume, name,
                                                conditionstate, pSmoothTime, clip] {
                        // Tested a second time because the manager can disappear during the delay
                        // as well as during the load.
                        SoundManager* m = self.get();
                        if (m == nullptr) return;
                        AudioSource* source =
                            m->PlayBackgroundMusic(clip, singleton, volume, pSmoothTime);
                        // The source is null when music is off, the clip is missing or a singleton
                        // is already playing; there is then nothing to stop later, so no record is
                        // made.
                        if (source != nullptr && ownerRef) {
                            record(m->musicCallers, ownerRef.get(), name, conditionstate, source);
                        }
                    });
                }
            });
        }
    }
}

// Makes the weighted draw ahead of time and stores it, so that PlayMusic later plays the very set
// whose clips were requested here. The callback is empty because only the loading matters.
void SoundManager::Preload(const std::string& pGroupName) {
    for (MusicGroup& group : database().musics) {
        if (group.groupName != pGroupName) continue;
        const int chosen = drawAlternative(weightsOf(group));
        if (chosen < 0) continue;
        preloadCache[group.groupName] = chosen;
        for (AudioClipEntry& entry : group.clips[static_cast<std::size_t>(chosen)].elements) {
            withClip(entry, [](std::shared_ptr<const AudioClip>) {});
        }
    }
}

// Gives each playing clip a child object named after it. An active child is in use, an inactive
// one is free for reuse, and a child is created only when neither a free nor a fading one is
// found.
AudioSource* SoundManager::PlayBackgroundMusic(std::shared_ptr<const AudioClip> Music,
                                               bool singleton, float pFactorVolume,
                                               float pSmoothTime) {
    if (!musicOn || !Music) return nullptr;
    SceneObject* holder = nullptr;
    bool resuming = false;
    for (SceneObject* child : gameObject().children()) {
        if (child->name() != Music->name() || child->isBeingDestroyed()) continue;
        if (!child->activeSelf()) {
            // The first idle child is noted but the search goes on, since a later child may still
            // be fading out or may block a singleton.
            if (holder == nullptr) holder = child;
            continue;
        }
        AudioSource* playing = child->getComponent<AudioSource>();
        const bool fading = std::find(fadingOut_.begin(), fadingOut_.end(),
                                      Ref<AudioSource>(playing)) != fadingOut_.end();
        if (fading) {
            // Asked for again while it fades out: it turns round instead of going silent
            // once the old fade ends.
            holder = child;
            resuming = true;
            break;
        }
        if (singleton) return nullptr;
    }
    if (holder == nullptr) holder = gameObject().createChild(Music->name());
    holder->setActive(true);
    AudioSource* source = holder->getComponent<AudioSource>();
    if (source == nullptr) source = holder->addComponent<AudioSource>();

    auto& tweens = engine::TweenManager::of(engine());
    // The old fade must go before the volume is touched; left running, it would keep lowering the
    // volume and finally deactivate the object.
    tweens.killTarget(*source);
    // An entry left here would make a later request take this source for one that is still fading.
    std::erase(fadingOut_, Ref<AudioSource>(source));
    const float target = SfxVolume * pFactorVolume;
    // Worked out before setClip, after which the clip comparison would hold for any source.
    const bool keepsPlaying = resuming && source->isPlaying() && source->clip() == Music;
    source->setClip(Music);
    source->setLoop(true);
    if (pSmoothTime > 0.0f) {
        // A source turned round rises from where its fade had got to, for example from 0.1 back to
        // 0.4, while a fresh start rises from 0.
        if (!keepsPlaying) source->setVolume(0.0f);
        tweens
            .fromTo<float>(
                source->volume(), target, pSmoothTime,
                [source](const float& v) { source->setVolume(v); }, source)
            .setEase(engine::Ease::Linear)
            .setUpdate(true);
    } else {
        source->setVolume(target);
    }
    if (!keepsPlaying) source->play();
    return source;
}

// Keeps a single current track in _backgroundMusic. If the current source has the same clip, or
// one of the same name, it stays current and the source passed in is not started.
void SoundManager::PlayBackgroundMusic(AudioSource* source) {
    if (source == nullptr || !musicOn) return;
    if (AudioSource* current = _backgroundMusic.get()) {
        const auto& now = current->clip();
        const auto& next = source->clip();
        if (now && next && (now == next || now->name() == next->name())) return;
        current->stop();
    }
    _backgroundMusic = source;
    source->setVolume(MusicVolume);
    source->setLoop(true);
    source->play();
}

// Fades from the present volume to 0 and then deactivates the source's object, which is what frees
// it for PlayBackgroundMusic. Zero or negative seconds do so at once.
void SoundManager::fadeOut(AudioSource* source, float seconds) {
    auto& tweens = engine::TweenManager::of(engine());
    tweens.killTarget(*source);
    if (seconds <= 0.0f) {
        std::erase(fadingOut_, Ref<AudioSource>(source));
        source->gameObject().setActive(false);
        return;
    }
    // A second fade on the same source replaces the first tween but must not add a second entry.
    if (std::find(fadingOut_.begin(), fadingOut_.end(), Ref<AudioSource>(source)) ==
        fadingOut_.end()) {
        fadingOut_.emplace_back(source);
    }
    const Ref<SoundManager> self(this);
    tweens
        .fromTo<float>(
            source->volume(), 0.0f, seconds, [source](const float& v) { source->setVolume(v); },
            source)
        .setEase(engine::Ease::Linear)
        .setUpdate(true)
        .onComplete([self, source] {
            if (SoundManager* m = self.get()) std::erase(m->fadingOut_, Ref<AudioSource>(source));
            source->gameObject().setActive(false);
        });
}

// The owner must be the one given to PlayMusic; null stands for the manager's own object in both.
void SoundManager::StopMusicGroupName(const std::string& pGroupName, SceneObject* pOwner,
                                      float pTimeSmooth) {
    SoundCallerInfo* info = recordOf(musicCallers, pOwner != nullptr ? pOwner : &gameObject());
    if (info == nullptr) return;
    auto it = std::find_if(info->dictAudios.begin(), info->dictAudios.end(),
                           [&](const SoundInfoFromCaller& c) { return c.groupName == pGroupName; });
    if (it == info->dictAudios.end()) return;
    // Copied because the erase invalidates the iterator while the sources are still needed for
    // fading.
    const SoundInfoFromCaller call = *it;
    info->dictAudios.erase(it);
    for (const Ref<AudioSource>& source : call.audios) {
        if (AudioSource* s = source.get()) fadeOut(s, pTimeSmooth);
    }
}

void SoundManager::StopAllMusic(float pTimeSmooth) {
    std::vector<SoundCallerInfo> all;
    // The swap empties the records for all owners first, then the fades run from the local list.
    all.swap(musicCallers);
    for (const SoundCallerInfo& info : all) {
        for (const SoundInfoFromCaller& call : info.dictAudios) {
            for (const Ref<AudioSource>& source : call.audios) {
                if (AudioSource* s = source.get()) fadeOut(s, pTimeSmooth);
            }
        }
    }
}

}  // namespace KepaEngine::Audio
