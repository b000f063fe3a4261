#pragma once

// The sound manager's account of looping sources by who asked for them, so an owner's sounds
// can be stopped by group or by condition state, and cleaned up once the owner is gone.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"

namespace KepaEngine::Audio {

// The sources one group call of an owner made.
struct SoundInfoFromCaller {
    std::string groupName;
    std::string conditionstate;
    std::vector<engine::Ref<engine::AudioSource>> audios;
};

// Everything one owner has playing, call by call.
struct SoundCallerInfo {
    engine::Ref<engine::SceneObject> owner;
    std::vector<SoundInfoFromCaller> dictAudios;
};

}  // namespace KepaEngine::Audio
