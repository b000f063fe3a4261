/*
 * Turns manifest JSON into an ordered list of entries with an index from address to position.
 * loadFile() parses and hands over to loadJson(), which checks each object by itself and passes
 * the good ones to add(), where names are filled in and list and index are updated together.
 * Problems are collected as text, so one bad entry doesn't cost the others.
 */
#include "engine/assets/AssetManifest.hpp"

#include <fmt/format.h>

#include <fstream>

namespace engine {

bool AssetManifest::loadFile(const std::filesystem::path& path, std::vector<std::string>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(fmt::format("{}: cannot open the asset manifest", path.string()));
        return false;
    }
    // The false argument turns off parse exceptions; a syntax error comes back as a discarded
    // value instead.
    nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    if (manifest.is_discarded()) {
        errors.push_back(fmt::format("{}: the asset manifest is not valid JSON", path.string()));
        return false;
    }
    return loadJson(manifest, path.string(), errors);
}

bool AssetManifest::loadJson(const nlohmann::json& manifest, const std::string& source,
                             std::vector<std::string>& errors) {
    if (!manifest.is_object() || !manifest.contains("assets") || !manifest["assets"].is_array()) {
        errors.push_back(fmt::format("{}: expected an object with an \"assets\" array", source));
        return false;
    }
    bool good = true;
    const auto& list = manifest["assets"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& item = list[i];
        auto problem = [&](const std::string& what) {
            errors.push_back(fmt::format("{}: assets[{}]: {}", source, i, what));
            good = false;
        };
        // Separates three cases: a missing key gives an empty string, a wrong type gives nullopt,
        // a string gives its text. Optional fields may therefore be left out but may not be, say,
        // a number.
        auto text = [&](const char* key) -> std::optional<std::string> {
            auto it = item.find(key);
            if (it == item.end()) return std::string{};
            if (!it->is_string()) return std::nullopt;
            return it->get<std::string>();
        };
        if (!item.is_object()) {
            problem("expected an object");
            continue;
        }
        auto address = text("address");
        auto kind = text("kind");
        auto file = text("file");
        auto root = text("root");
        auto name = text("name");
        if (!address || address->empty()) {
            problem("missing \"address\"");
            continue;
        }
        if (!kind || kind->empty()) {
            problem(fmt::format("\"{}\" has no \"kind\"", *address));
            continue;
        }
        if (!file || !root || !name) {
            problem(
                fmt::format("\"{}\": \"file\", \"root\" and \"name\" must be strings", *address));
            continue;
        }
        // Checked here because add() would silently replace the earlier entry. The index also
        // holds entries from earlier loads and from code, so a second manifest can't redefine an
        // address.
        if (byAddress_.contains(*address)) {
            problem(fmt::format("address \"{}\" is listed twice", *address));
            continue;
        }
        AssetEntry entry;
        entry.address = *address;
        entry.kind = *kind;
        entry.file = *file;
        // An empty or absent root keeps the struct's default, "content".
        if (!root->empty()) entry.root = *root;
        entry.name = *name;
        if (auto labels = item.find("labels"); labels != item.end()) {
            if (!labels->is_array()) {
                problem(fmt::format("\"{}\": \"labels\" must be an array of strings", *address));
                continue;
            }
            bool allText = true;
            for (const auto& label : *labels) {
                if (!label.is_string()) {
                    allText = false;
                    break;
                }
                entry.labels.push_back(label.get<std::string>());
            }
            if (!allText) {
                problem(fmt::format("\"{}\": \"labels\" must be an array of strings", *address));
                continue;
            }
        }
        entry.settings = item;
        add(std::move(entry));
    }
    return good;
}

void AssetManifest::add(AssetEntry entry) {
    // With file "data/game.json" the name becomes "game"; with no file, the address itself is
    // used.
    if (entry.name.empty()) {
        entry.name =
            entry.file.empty() ? entry.address : std::filesystem::path(entry.file).stem().string();
    }
    if (auto it = byAddress_.find(entry.address); it != byAddress_.end()) {
        // The replacement takes over the old position, so the index stays right.
        entries_[it->second] = std::move(entry);
        return;
    }
    // The size before the push is the new entry's position; the address is copied here before the
    // entry is moved away.
    byAddress_.emplace(entry.address, entries_.size());
    entries_.push_back(std::move(entry));
}

void AssetManifest::add(std::string address, std::string kind, std::string file,
                        std::vector<std::string> labels) {
    AssetEntry entry;
    entry.address = std::move(address);
    entry.kind = std::move(kind);
    entry.file = std::move(file);
    entry.labels = std::move(labels);
    add(std::move(entry));
}

// The pointer goes into the vector, so a later add() may move or overwrite what it points at.
const AssetEntry* AssetManifest::find(const std::string& address) const {
    auto it = byAddress_.find(address);
    return it == byAddress_.end() ? nullptr : &entries_[it->second];
}

std::vector<std::string> AssetManifest::withLabel(const std::string& label) const {
    std::vector<std::string> found;
    for (const auto& entry : entries_) {
        for (const auto& l : entry.labels) {
            if (l == label) {
                found.push_back(entry.address);
                // Stops at the first match, so a label repeated within an entry lists its address
                // once.
                break;
            }
        }
    }
    return found;
}

}  // namespace engine
