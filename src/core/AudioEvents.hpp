#pragma once

// Sound-related records for the event bus. The sound manager announces its setting switches
// with SfxNotifi; AudioEvent and KpSfxEvent are there for sound tools and nothing in the game
// raises them. Pointer fields are non-owning.

#include <any>
#include <string>
#include <utility>

namespace engine {
class AudioClip;
class SceneObject;
}  // namespace engine

namespace Mub {

// Which sound setting or request a SfxNotifi carries.
enum class TypeNotifySfx {
    TurnSound = 0,
    TurnMusic = 1,
    PlaySound = 2,
    PlayMusic = 3,
    TurnVibration = 4,
};

// A sound setting changed; value holds the new setting (a bool for the three switches).
struct SfxNotifi {
    SfxNotifi(TypeNotifySfx pType, std::any pValue) : value(std::move(pValue)), type(pType) {}

    std::any value;
    TypeNotifySfx type;
};

// A named sound cue aimed at a scene object.
struct AudioEvent {
    AudioEvent(std::string pEvent, engine::SceneObject* pTarget)
        : eventID(std::move(pEvent)), target(pTarget) {}

    std::string eventID;
    engine::SceneObject* target;
};

// A request to play one clip.
struct KpSfxEvent {
    explicit KpSfxEvent(engine::AudioClip* clipToPlay) : ClipToPlay(clipToPlay) {}

    engine::AudioClip* ClipToPlay;
};

}  // namespace Mub
