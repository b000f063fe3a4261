/*
 * Turns the audio catalogue's JSON into typed groups and checks it on the way. decode() parses the
 * text and hands it to fromJson(), which runs one Reader over both the sound and the music groups.
 * The Reader notes each problem and carries on with a fallback, so one load attempt reports many
 * mistakes together; fromJson() then throws if any were noted, and no partly valid database gets
 * out. Checking that clip references exist is a separate step, because it needs the asset
 * manifest.
 */
#include "audio/AudioDatabase.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>

#include "engine/assets/AssetManifest.hpp"
#include "engine/assets/AssetSystem.hpp"

namespace KepaEngine::Audio {

namespace {

using nlohmann::json;

// Reads fields and collects what is wrong with them, each with its path in the file.
class Reader {
  public:
    // Shared by all the read methods; fromJson() accepts the result only if this is still empty.
    std::vector<std::string> problems;

    void fail(const std::string& path, const std::string& what) {
        problems.push_back(path + ": " + what);
    }

    // Returns the array at `key` (an empty one when missing and `optional`).
    const json* array(const json& parent, const std::string& key, const std::string& path,
                      bool optional) {
        // Null means there is nothing to read, whether the field is absent or of the wrong type;
        // any problem has already been noted, so callers just stop. An array that is present but
        // empty is valid.
        if (!parent.contains(key)) {
            if (!optional) fail(path + "." + key, "missing");
            return nullptr;
        }
        const json& field = parent.at(key);
        if (!field.is_array()) {
            fail(path + "." + key, "must be an array");
            return nullptr;
        }
        return &field;
    }

    float number(const json& parent, const char* key, const std::string& path, float fallback) {
        if (!parent.contains(key)) return fallback;
        const json& field = parent.at(key);
        // The type test must come first, since get<double>() throws on a string or an object. The
        // finite test matters because fromJson() also takes JSON values built in code, which can
        // hold NaN or infinity.
        if (!field.is_number() || !std::isfinite(field.get<double>()) || field.get<double>() < 0) {
            fail(path + "." + key, "must be a number, 0 or more");
            return fallback;
        }
        return field.get<float>();
    }

    int whole(const json& parent, const char* key, const std::string& path, int fallback) {
        if (!parent.contains(key)) return fallback;
        const json& field = parent.at(key);
        // A number written as 3.0 is stored as floating point and is refused here. The range is
        // checked as long long before narrowing, so a large value is reported rather than cut down
        // to some other int.
        if (!field.is_number_integer() || field.get<long long>() < 0 ||
            field.get<long long>() > 1000000) {
            fail(path + "." + key, "must be a whole number from 0 to 1000000");
            return fallback;
        }
        return field.get<int>();
    }

    bool flag(const json& parent, const char* key, const std::string& path) {
        if (!parent.contains(key)) return false;
        if (!parent.at(key).is_boolean()) {
            fail(path + "." + key, "must be true or false");
            return false;
        }
        return parent.at(key).get<bool>();
    }

    // Unlike the number and flag readers, this one treats a missing field as a problem, so group
    // names and clip references are required.
    std::string text(const json& parent, const char* key, const std::string& path) {
        if (!parent.contains(key) || !parent.at(key).is_string() ||
            parent.at(key).get<std::string>().empty()) {
            fail(path + "." + key, "must be a non-empty string");
            return {};
        }
        return parent.at(key).get<std::string>();
    }

    // Takes the base type, so it fills the part that music alternatives share with sound
    // alternatives; readGroups() adds the play type afterwards.
    void readSet(const json& j, const std::string& path, SoundClipSet& set) {
        set.weight = whole(j, "weight", path, 1);
        const json* elements = array(j, "elements", path, false);
        if (elements == nullptr) return;
        for (std::size_t i = 0; i < elements->size(); ++i) {
            const std::string at = path + ".elements[" + std::to_string(i) + "]";
            const json& e = (*elements)[i];
            if (!e.is_object()) {
                fail(at, "must be an object");
                // Only the bad entry is skipped. The ones after it are still read, and their paths
                // keep the index they have in the file.
                continue;
            }
            AudioClipEntry entry;
            // When the text is missing, an empty reference is stored, but the noted problem makes
            // fromJson() throw before anyone can use it.
            entry.clipRef = engine::AssetReference(text(e, "clipRef", at));
            entry.volume = number(e, "volume", at, 1.0f);
            entry.delay = number(e, "delay", at, 0.0f);
            entry.isLoop = flag(e, "isLoop", at);
            set.elements.push_back(std::move(entry));
        }
    }

    // One reader serves both lists: Group and Set choose the record types, and key is both the
    // field to read and the start of each path, as in "musics[0].clips[2].elements[1].volume".
    template <class Group, class Set>
    std::vector<Group> readGroups(const json& root, const char* key) {
        std::vector<Group> out;
        // Either list may be left out of the file, which gives an empty vector and no problem.
        const json* list = array(root, key, "", true);
        if (list == nullptr) return out;
        for (std::size_t g = 0; g < list->size(); ++g) {
            const std::string at = std::string(key) + "[" + std::to_string(g) + "]";
            const json& j = (*list)[g];
            if (!j.is_object()) {
                fail(at, "must be an object");
                continue;
            }
            Group group;
            group.groupName = text(j, "groupName", at);
            group.volume = number(j, "volume", at, 1.0f);
            if (const json* clips = array(j, "clips", at, false)) {
                for (std::size_t c = 0; c < clips->size(); ++c) {
                    const std::string setAt = at + ".clips[" + std::to_string(c) + "]";
                    if (!(*clips)[c].is_object()) {
                        fail(setAt, "must be an object");
                        continue;
                    }
                    Set set;
                    readSet((*clips)[c], setAt, set);
                    // Decided at compile time, because a plain SoundClipSet has no playType member
                    // and the assignment would not compile for it.
                    if constexpr (std::is_same_v<Set, MusicClipSet>) {
                        const int type = whole((*clips)[c], "playType", setAt, 0);
                        // whole() has already refused negatives and fractions, so only values
                        // above 1 are left to catch.
                        if (type > 1) fail(setAt + ".playType", "must be 0 (Sequence) or 1 (All)");
                        set.playType = type == 1 ? PlayType::All : PlayType::Sequence;
                    }
                    group.clips.push_back(std::move(set));
                }
            }
            out.push_back(std::move(group));
        }
        return out;
    }
};

}  // namespace

std::shared_ptr<AudioDatabase> AudioDatabase::fromJson(const nlohmann::json& json) {
    if (!json.is_object()) throw std::runtime_error("the audio database must be a JSON object");
    Reader reader;
    auto db = std::make_shared<AudioDatabase>();
    db->groups = reader.readGroups<SoundGroup, SoundClipSet>(json, "groups");
    db->musics = reader.readGroups<MusicGroup, MusicClipSet>(json, "musics");
    // This check must follow both reads, so that the message covers sounds and musics together.
    if (!reader.problems.empty()) {
        std::string all =
            "the audio database has " + std::to_string(reader.problems.size()) + " problem(s):";
        for (const std::string& p : reader.problems)
            all += "\n  " + p;
        throw std::runtime_error(all);
    }
    return db;
}

std::shared_ptr<AudioDatabase> AudioDatabase::decode(const std::string& text) {
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // A syntax error is rethrown as std::runtime_error, the type fromJson() uses, so a caller
        // handles both with one catch.
        throw std::runtime_error(std::string("the audio database is not JSON: ") + e.what());
    }
    return fromJson(parsed);
}

std::vector<std::string> AudioDatabase::unresolvedClips(
    const engine::AssetManifest& manifest) const {
    std::vector<std::string> out;
    // The parameter is generic because sound and music groups hold vectors of different set types;
    // the loop needs only the elements they have in common.
    auto check = [&](const std::string& group, const auto& sets) {
        for (const auto& set : sets) {
            for (const AudioClipEntry& e : set.elements) {
                const engine::AssetEntry* entry = manifest.find(e.clipRef.address());
                if (entry == nullptr) {
                    out.push_back(group + ": no asset \"" + e.clipRef.address() + "\"");
                } else if (entry->kind != "audio") {
                    out.push_back(group + ": \"" + e.clipRef.address() + "\" is a " + entry->kind +
                                  ", not a sound");
                }
            }
        }
    };
    for (const SoundGroup& g : groups)
        check(g.groupName, g.clips);
    for (const MusicGroup& g : musics)
        check(g.groupName, g.clips);
    return out;
}

// Searches the sound groups only, in file order. The pointer refers into the groups vector, so it
// dies with the database or when that vector is changed.
const SoundGroup* AudioDatabase::findGroup(const std::string& name) const {
    for (const SoundGroup& g : groups) {
        if (g.groupName == name) return &g;
    }
    return nullptr;
}

void registerAudioDatabaseKind(engine::AssetSystem& assets) {
    assets.registerKind(
        "audiodatabase",
        engine::AssetKind{[](const engine::AssetSource& source) -> std::shared_ptr<engine::Asset> {
                              // The loader passes the raw bytes to decode(), so a malformed file
                              // surfaces as an exception from the load.
                              return AudioDatabase::decode(source.bytes);
                          },
                          {},
                          true});
}

}  // namespace KepaEngine::Audio
