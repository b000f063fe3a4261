#pragma once

// The audio database: the game's sound groups and music groups as catalogue data
// (content/audio/audio.json, asset "Database/Audio" of kind "audiodatabase"), read once into
// typed, read-only records. A group call names a group; the sound manager draws one of its
// weighted alternatives and plays every clip entry of it together.
//
// File format:
//   { "groups": [ { "groupName": "CoinClick", "volume": 0.8,
//                   "clips": [ { "weight": 2, "elements": [
//                       { "clipRef": "Audio/CoinClickA", "volume": 1, "delay": 0,
//                         "isLoop": false } ] } ] } ],
//     "musics": [ { "groupName": "MainTheme", "volume": 1,
//                   "clips": [ { "weight": 1, "playType": 0, "elements": [ ... ] } ] } ] }
// Optional fields default to volume 1, weight 1, delay 0, isLoop false, playType 0. Several
// groups may share a name: a call plays each of them.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/assets/Asset.hpp"
#include "engine/assets/AssetReference.hpp"

namespace engine {
class AssetManifest;
class AssetSystem;
class AudioClip;
}  // namespace engine

namespace KepaEngine::Audio {

// How a music alternative's clips are meant to follow each other (kept from the data; the
// sound manager plays them all as it plays any alternative).
enum class PlayType { Sequence = 0, All = 1 };

// One clip of an alternative.
struct AudioClipEntry {
    engine::AssetReference clipRef;  // the clip asset
    float volume = 1.0f;             // times the group's volume
    float delay = 0.0f;              // seconds after the call before it starts
    bool isLoop = false;
    std::shared_ptr<engine::AudioClip> Clip;  // the loaded clip, empty until loaded
};

// One alternative of a sound group: clips that play together, and how often it is drawn.
struct SoundClipSet {
    std::vector<AudioClipEntry> elements;
    int weight = 1;  // 0 or more; an alternative of weight 0 is never drawn
};

// One alternative of a music group.
struct MusicClipSet : SoundClipSet {
    PlayType playType = PlayType::Sequence;
};

struct SoundGroup {
    std::string groupName;
    float volume = 1.0f;
    std::vector<SoundClipSet> clips;
};

struct MusicGroup {
    std::string groupName;
    float volume = 1.0f;
    std::vector<MusicClipSet> clips;
};

// The whole database, as an asset the asset holder files by its type.
class AudioDatabase : public engine::Asset {
  public:
    // The manifest address the game reads it from.
    static constexpr const char* kAddress = "Database/Audio";

    std::vector<SoundGroup> groups;
    std::vector<MusicGroup> musics;

    // Reads the database from its JSON form; throws std::runtime_error listing every problem
    // ("groups[2].clips[0].weight: ...") when any field is missing or of the wrong kind.
    static std::shared_ptr<AudioDatabase> fromJson(const nlohmann::json& json);
    // Parses `text` and reads it; throws std::runtime_error on bad JSON or bad fields.
    static std::shared_ptr<AudioDatabase> decode(const std::string& text);

    // Returns one line per clip entry whose clipRef the manifest lacks or lists as another
    // kind than "audio"; empty when every reference resolves.
    std::vector<std::string> unresolvedClips(const engine::AssetManifest& manifest) const;
    // Returns the first sound group named `name`, or none.
    const SoundGroup* findGroup(const std::string& name) const;
};

// Registers the kind "audiodatabase" with the asset system (replacing any earlier loader).
void registerAudioDatabaseKind(engine::AssetSystem& assets);

}  // namespace KepaEngine::Audio
