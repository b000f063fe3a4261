#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Engine;

// Turns localisation terms into the current language's text, an engine extension
// (`engine.extension<Localization>()`).
//
// Owns the term table of the current language, read from <strings dir>/<language>.json, and
// the listeners told when the language changes. A term that the table lacks translates to
// itself, and is logged once per language so a missing string is noticed but never floods
// the log. Main thread only.
class Localization {
  public:
    // Makes the service with no strings folder and the language "en", table empty.
    explicit Localization(Engine& engine);
    // Makes a service not tied to an engine (tools, tests).
    Localization();

    // Sets the folder holding <language>.json files; does not load anything.
    void setStringsDir(std::filesystem::path folder);
    // Returns the strings folder.
    const std::filesystem::path& stringsDir() const { return dir_; }

    // Loads <language>.json and makes it current, then tells the listeners. Returns false,
    // logs why and keeps the current language and table when the file is missing or is not
    // a flat object of strings.
    bool setLanguage(const std::string& language);
    // Returns the current language code ("en").
    const std::string& language() const { return language_; }
    // Returns the language codes that have a file in the strings folder, sorted.
    std::vector<std::string> languages() const;

    // Returns the text of `term` in the current language, or `term` itself when it has none.
    std::string translate(const std::string& term);
    // Tells whether the current language has a text for `term`.
    bool hasTerm(const std::string& term) const { return table_.contains(term); }
    // Replaces the current table (tools, tests); does not change the language or notify.
    void setTerms(std::unordered_map<std::string, std::string> terms);

    // Adds a listener called after every language change; returns its id for removal.
    int addLanguageListener(std::function<void()> listener);
    // Removes a listener; no-op for an unknown id.
    void removeLanguageListener(int id);

  private:
    std::filesystem::path dir_;
    std::string language_ = "en";
    std::unordered_map<std::string, std::string> table_;
    std::unordered_set<std::string> warned_;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
