#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// One line of the manifest: where an asset lives and how to load it.
struct AssetEntry {
    std::string address;              // the string every reference uses
    std::string kind;                 // registered kind name ("text", "json", "template", ...)
    std::string file;                 // path below its root; empty for kinds without a file
    std::string root = "content";     // named root folder the file is relative to
    std::string name;                 // display name; the file stem when the manifest omits it
    std::vector<std::string> labels;  // groups the asset belongs to ("Database", "Texture", ...)
    nlohmann::json settings;          // the whole manifest object, for kind-specific fields
};

// The list of every asset the game can load, read from content/assets.json.
//
// File format (one object with an "assets" array, one object per asset):
//   { "assets": [
//       { "address": "Database/Game", "kind": "json", "file": "data/game.json",
//         "labels": ["Database"] },
//       { "address": "Art/coin", "kind": "texture", "root": "generated", "file": "coin.png" },
//       { "address": "Models/Mub1", "kind": "template", "template": "Mub1" } ] }
// "root" names a folder registered with the asset system: "content" (the default) is the
// content folder, "generated" the build's generated art and sound. Any other field is kept in
// `settings` for the kind's loader. Owns its entries; addresses are unique.
class AssetManifest {
  public:
    // Reads a manifest file; returns false and appends "<file>: <problem>" lines to `errors`
    // when it does not open or parse. Good entries of a partly bad file are kept.
    bool loadFile(const std::filesystem::path& path, std::vector<std::string>& errors);
    // Reads manifest JSON; `source` names it in errors. Returns false on any problem (entries
    // missing an address or kind, duplicate addresses), keeping the good entries.
    bool loadJson(const nlohmann::json& manifest, const std::string& source,
                  std::vector<std::string>& errors);
    // Adds or replaces one entry; a missing name becomes the file stem (or the address).
    void add(AssetEntry entry);
    // Adds or replaces an entry made in code (tools, tests, built-in assets).
    void add(std::string address, std::string kind, std::string file = {},
             std::vector<std::string> labels = {});

    // Returns the entry for `address`, or none when the manifest doesn't list it.
    const AssetEntry* find(const std::string& address) const;
    // Returns the addresses carrying `label`, in manifest order (empty for an unknown label).
    std::vector<std::string> withLabel(const std::string& label) const;
    // Returns every entry in manifest order.
    const std::vector<AssetEntry>& entries() const { return entries_; }

  private:
    std::vector<AssetEntry> entries_;
    std::unordered_map<std::string, std::size_t> byAddress_;
};

}  // namespace engine
