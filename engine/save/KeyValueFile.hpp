#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// The contents of one save file: keys in the order they were first stored, each holding a
// JSON value. Values are plain nlohmann::json so every type with to_json/from_json fits; only
// the top-level key order is kept (migration walks the old file's keys in that order).
//
// Owns its entries. Setting an existing key keeps its place; erasing closes the gap.
class KeyValueFile {
  public:
    // Stores `value` under `key`; a new key goes last.
    void set(const std::string& key, nlohmann::json value);
    // Returns the value under `key`, or null when there is none.
    const nlohmann::json* find(const std::string& key) const;
    // Returns true when `key` is stored.
    bool contains(const std::string& key) const { return index_.contains(key); }
    // Removes `key`; returns false when it was not stored.
    bool erase(const std::string& key);
    // Returns the keys in stored order.
    std::vector<std::string> keys() const;
    // Returns the number of keys.
    std::size_t size() const { return entries_.size(); }
    // Returns true when nothing is stored.
    bool empty() const { return entries_.empty(); }

    // Returns the file text: one JSON object, one key per line. Bytes that are not UTF-8
    // cannot be written as JSON; they are replaced (and logged) rather than failing the save.
    std::string toText() const;
    // Parses file text; returns nothing when it is not one JSON object, or when it nests
    // deeper than kMostDepth (no save of the game comes near; a deeper one is damage, and
    // converting it would take the stack).
    static std::optional<KeyValueFile> fromText(std::string_view text);
    // Returns the parsed document of `text`, keys in file order, under the same rules.
    static std::optional<nlohmann::ordered_json> parseDocument(std::string_view text);
    // Builds the contents from a parsed document (a JSON object); nothing when it is not one.
    static std::optional<KeyValueFile> fromDocument(const nlohmann::ordered_json& document);

    // The deepest nesting of arrays and objects a file may have.
    static constexpr int kMostDepth = 64;

  private:
    std::vector<std::pair<std::string, nlohmann::json>> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace engine
