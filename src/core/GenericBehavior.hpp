#pragma once

// A state name paired with an asset: what a catalogue entry shows (a picture, a model) in one
// of its states. An entry holds a list of them and picks the first whose State matches the
// state it wants ("Default", "BG" + first kind, "Icon" + leader, "[Preview]" + leader, "X4",
// "Content"); the asset is named by address and loaded only when somebody asks for it.
//
// In the catalogue's JSON a pair reads {"State": "Default", "Icon": "<address>",
// "size": {"x": 256, "y": 256}}; every field may be left out (State then is "Default", the
// asset none and the size 0 x 0, which lets the widget keep its own size).

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/AssetReference.hpp"
#include "engine/scene/Math.hpp"

namespace KepaEngine::Tools {

template <class T>
struct GenericBehavior {
    std::string State = "Default";
    // The asset for this state, loaded on demand.
    T Icon;
    // Size the asset is drawn at, in reference-screen units.
    engine::Vec2 size;
};

// Reads a pair from its JSON form (see above). Throws nlohmann::json::exception when a field
// has the wrong type, like every other from_json, so the catalogue validator can report it.
template <class T>
void from_json(const nlohmann::json& j, GenericBehavior<T>& pair) {
    pair = GenericBehavior<T>{};
    if (auto it = j.find("State"); it != j.end()) it->get_to(pair.State);
    if (auto it = j.find("Icon"); it != j.end()) it->get_to(pair.Icon);
    if (auto it = j.find("size"); it != j.end()) {
        pair.size.x = it->value("x", 0.0f);
        pair.size.y = it->value("y", 0.0f);
    }
}

// Writes a pair in the JSON form read by from_json.
template <class T>
void to_json(nlohmann::json& j, const GenericBehavior<T>& pair) {
    j = nlohmann::json{{"State", pair.State},
                       {"Icon", pair.Icon},
                       {"size", {{"x", pair.size.x}, {"y", pair.size.y}}}};
}

// A picture per state: the asset is a sprite (or texture).
struct IconBehavior : GenericBehavior<engine::AssetReference> {};

// A model per state: the asset names an object template to instantiate.
struct ModelBehavior : GenericBehavior<engine::AssetReference> {};

}  // namespace KepaEngine::Tools
