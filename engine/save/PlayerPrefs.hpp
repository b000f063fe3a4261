#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/save/KeyValueFile.hpp"
#include "engine/save/SaveFolder.hpp"

namespace engine {

// The player's small preferences (sound, music, vibration switches and the like): ints,
// floats and strings by key, in their own file beside the saves.
//
// Owns the values and the file. Contract:
//  - The file is read once, when the object is made; a corrupt file is set aside and
//    replaced by its backup or by no preferences at all (logged), as for every save file.
//  - Setters change memory only; save() writes the file atomically, keeping the previous
//    good copy. Nothing throws.
//  - A value is typed: reading a key as another type than it was stored with gives the
//    default, so an int switch never silently reads a float or a string.
class PlayerPrefs {
  public:
    // The file name inside the save folder.
    static constexpr std::string_view kFileName = "PlayerPrefs.json";

    // Reads the preferences file of `folder` (none yet is fine: no preferences).
    explicit PlayerPrefs(std::filesystem::path folder);

    // Stores an int under `key`.
    void setInt(const std::string& key, int value);
    // Stores a float under `key`; a value that is not finite is refused (logged), as JSON
    // cannot hold it.
    void setFloat(const std::string& key, float value);
    // Stores a string under `key`.
    void setString(const std::string& key, const std::string& value);

    // Returns the int under `key`, or `fallback` when missing or stored as another type.
    int getInt(const std::string& key, int fallback = 0) const;
    // Returns the float under `key`, or `fallback` when missing or stored as another type.
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    // Returns the string under `key`, or `fallback` when missing or stored as another type.
    std::string getString(const std::string& key, const std::string& fallback = {}) const;

    // Returns true when `key` holds a value of any type.
    bool hasKey(const std::string& key) const { return values_.contains(key); }
    // Removes `key` (nothing happens when it is missing).
    void deleteKey(const std::string& key);
    // Removes every key.
    void deleteAll();

    // Writes the preferences when anything changed since the last save; returns false (and
    // logs) when the write failed, in which case the changes stay pending.
    bool save();

  private:
    SaveFolder folder_;
    KeyValueFile values_;
    bool changed_ = false;
};

}  // namespace engine
