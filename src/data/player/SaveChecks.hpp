#pragma once

// The checks the save store runs on each of the game's files before it accepts one. A file
// that parses but does not hold the game's records (text where the list of items belongs, a
// count that is not a number, a record that is not an object) is damage: it is set aside and
// replaced by its backup like a file that does not parse, instead of loading as defaults and
// then being written over its good backup. Older forms the game still reads are brought up to
// date here, while the order of their keys is still known.
//
// What counts as damage is what the tolerant readers (SavedJson) would have warned about;
// missing keys and nulls are older saves, not damage. A component file without its "Data" is
// damage (the game always writes it).

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {
class SaveStore;
}

namespace Mub::SaveChecks {

// Installs the checks of the game's files into `store`.
void install(engine::SaveStore& store);
// Returns what is wrong with `document` as the contents of the game's file `file` (empty when
// nothing is, or when `file` is none of the game's); brings older forms up to date in place.
std::string problemsOf(std::string_view file, nlohmann::ordered_json& document);

}  // namespace Mub::SaveChecks
