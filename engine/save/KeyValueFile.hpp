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
    // Parses file text; returns nothing when it is not one JSON object.
    static std::optional<KeyValueFile> fromText(std::string_view text);

  private:
    std::vector<std::pair<std::string, nlohmann::json>> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace engine
