/*
 * Turns a stored text or term into display text and maps it to and from JSON. Translation falls
 * back to the term when no engine runs. The cached translation is derived from normalString and is
 * not written out.
 */
#include "util/LocalizedString.hpp"

#include <nlohmann/json.hpp>

#include "engine/l10n/Localization.hpp"
#include "engine/scene/Engine.hpp"

namespace KepaEngine::Tools {

std::string translateTerm(const std::string& term) {
    engine::Engine* current = engine::Engine::current();
    if (current == nullptr) return term;
    return current->extension<engine::Localization>().translate(term);
}

std::string LocalizedString::Value() {
    if (!isLocalized) return normalString;
    value = translateTerm(normalString);
    return value;
}

void LocalizedString::refresh() {
    if (isLocalized) value = translateTerm(normalString);
}

void from_json(const nlohmann::json& j, LocalizedString& text) {
    // Resetting first keeps a reused target from holding on to an old flag or translation.
    text = LocalizedString{};
    if (j.is_string()) {
        text.normalString = j.get<std::string>();
        return;
    }
    // at() throws when normalString is absent, while a missing isLocalized stays false.
    j.at("normalString").get_to(text.normalString);
    if (auto it = j.find("isLocalized"); it != j.end()) it->get_to(text.isLocalized);
}

void to_json(nlohmann::json& j, const LocalizedString& text) {
    j = nlohmann::json{{"normalString", text.normalString}, {"isLocalized", text.isLocalized}};
}

}  // namespace KepaEngine::Tools
