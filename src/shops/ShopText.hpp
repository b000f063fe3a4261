#pragma once

// The shop's texts: localisation terms of the current engine's language, with "{0}" filled in.

#include <string>

#include "engine/l10n/Localization.hpp"
#include "engine/scene/Engine.hpp"

namespace Mub::shoptext {

// Returns the text of `term` in the current language (the term itself with no engine or no
// text for it).
inline std::string text(const std::string& term) {
    engine::Engine* current = engine::Engine::current();
    if (current == nullptr) return term;
    return current->extension<engine::Localization>().translate(term);
}

// Returns the text of `term` with its first "{0}" replaced by `value` (appended after a space
// when the text has none, so the value is never lost).
inline std::string text(const std::string& term, const std::string& value) {
    std::string out = text(term);
    const std::size_t at = out.find("{0}");
    if (at == std::string::npos) return out + " " + value;
    return out.replace(at, 3, value);
}

}  // namespace Mub::shoptext
