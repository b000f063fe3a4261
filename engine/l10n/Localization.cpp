#include "engine/l10n/Localization.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log/Log.hpp"

namespace engine {

// The strings files: content/strings/<language>.json, each one flat JSON object from term to
// text, e.g. { "Shop": "Shop", "1 tap give x{0}": "1 tap give x{0}" }. Terms are the exact
// strings the code passes to translate(); values are plain strings (placeholders such as {0}
// are filled by the caller). Nested objects, numbers or arrays make the whole file rejected,
// so a typo can't half-load a language.

Localization::Localization(Engine&) {}

Localization::Localization() = default;

void Localization::setStringsDir(std::filesystem::path folder) {
    dir_ = std::move(folder);
}

bool Localization::setLanguage(const std::string& language) {
    const auto path = dir_ / (language + ".json");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log().error("strings: cannot open {}; keeping language \"{}\"", path.string(), language_);
        return false;
    }
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log().error("strings: {} is not a JSON object; keeping language \"{}\"", path.string(),
                    language_);
        return false;
    }
    std::unordered_map<std::string, std::string> terms;
    for (const auto& [term, text] : doc.items()) {
        if (!text.is_string()) {
            log().error("strings: {}: the text of \"{}\" is not a string; keeping language \"{}\"",
                        path.string(), term, language_);
            return false;
        }
        terms.emplace(term, text.get<std::string>());
    }
    language_ = language;
    table_ = std::move(terms);
    warned_.clear();
    // Copied: a listener may add or remove listeners while we walk them.
    auto listeners = listeners_;
    for (auto& [id, listener] : listeners)
        listener();
    return true;
}

std::vector<std::string> Localization::languages() const {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& file : std::filesystem::directory_iterator(dir_, ec)) {
        if (file.path().extension() == ".json") found.push_back(file.path().stem().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string Localization::translate(const std::string& term) {
    if (auto it = table_.find(term); it != table_.end()) return it->second;
    if (warned_.insert(term).second) {
        log().warn("strings: \"{}\" has no text in language \"{}\"", term, language_);
    }
    return term;
}

void Localization::setTerms(std::unordered_map<std::string, std::string> terms) {
    table_ = std::move(terms);
    warned_.clear();
}

int Localization::addLanguageListener(std::function<void()> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Localization::removeLanguageListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
