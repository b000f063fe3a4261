#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace KepaEngine::Tools {

// A catalogue text that is either shown as written or translated as a localisation term:
// names and descriptions of items, zones and eras.
//
// `value` keeps the last translation so a label can show it without asking again; Value()
// and refresh() bring it up to date with the current language of the current engine (with no
// engine the term is shown as it is).
struct LocalizedString {
    std::string normalString;  // the text itself, or the term when isLocalized
    bool isLocalized = false;
    std::string value;  // last translation of normalString

    // Returns the text to show: the translation of the term (also kept in `value`) when
    // isLocalized, else normalString. A missing term shows as itself.
    std::string Value();
    // Translates the term again into `value`; does nothing when not isLocalized.
    void refresh();
};

// Returns the current engine's text for the localisation term `term`: the term itself when the
// language has none or no engine runs.
std::string translateTerm(const std::string& term);

// Reads a localised string: a plain JSON string (shown as written) or an object
// {"normalString": "...", "isLocalized": true}. Throws nlohmann::json::exception on other
// shapes, like every from_json, so the catalogue validator can report the path.
void from_json(const nlohmann::json& j, LocalizedString& text);
// Writes the object form.
void to_json(nlohmann::json& j, const LocalizedString& text);

}  // namespace KepaEngine::Tools
