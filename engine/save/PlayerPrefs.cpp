/*
 * Keeps typed preferences in memory and moves them to and from disk through a SaveFolder. The
 * constructor loads them once; after that, getters and setters work on memory alone. Storing a
 * value or removing one raises `changed_`, and save() lowers it only after a successful write, so
 * a failed write is tried again by the next save().
 */
#include "engine/save/PlayerPrefs.hpp"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/log/Log.hpp"

namespace engine {

PlayerPrefs::PlayerPrefs(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::optional<KeyValueFile> parsed;
    // The parser may run twice, first on the file and then on its backup; `parsed` keeps the
    // latest result.
    auto status = folder_.read(kFileName, [&parsed](std::string_view text) {
        parsed = KeyValueFile::fromText(text);
        return parsed.has_value();
    });
    // A parsed backup is not enough: read() still reports Unreadable when the bad file could not
    // be set aside, and the preferences then start empty.
    if (status == SaveFolder::ReadStatus::Loaded || status == SaveFolder::ReadStatus::Restored) {
        values_ = std::move(*parsed);
    }
}

void PlayerPrefs::setInt(const std::string& key, int value) {
    values_.set(key, value);
    changed_ = true;
}

void PlayerPrefs::setFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        log().warn("prefs: refused a float that is not finite for \"{}\"", key);
        return;
    }
    // Widened to double: its text reads back to the same double, which narrows to the same
    // float, so 0.1f comes back as exactly 0.1f.
    values_.set(key, static_cast<double>(value));
    changed_ = true;
}

void PlayerPrefs::setString(const std::string& key, const std::string& value) {
    values_.set(key, value);
    changed_ = true;
}

int PlayerPrefs::getInt(const std::string& key, int fallback) const {
    const nlohmann::json* value = values_.find(key);
    if (!value || !value->is_number_integer()) return fallback;
    // Read wide first, so 3000000000 in the file gives the fallback instead of a wrapped int.
    auto wide = value->get<long long>();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        return fallback;
    }
    return static_cast<int>(wide);
}

float PlayerPrefs::getFloat(const std::string& key, float fallback) const {
    const nlohmann::json* value = values_.find(key);
    // Whole floats pass as well, since 2.0 is written as 2.0 and not as 2.
    if (!value || !value->is_number_float()) return fallback;
    return static_cast<float>(value->get<double>());
}

std::string PlayerPrefs::getString(const std::string& key, const std::string& fallback) const {
    const nlohmann::json* value = values_.find(key);
    if (!value || !value->is_string()) return fallback;
    return value->get<std::string>();
}

void PlayerPrefs::deleteKey(const std::string& key) {
    if (values_.erase(key)) changed_ = true;
}

void PlayerPrefs::deleteAll() {
    if (values_.empty()) return;
    values_ = KeyValueFile{};
    changed_ = true;
}

bool PlayerPrefs::save() {
    if (!changed_) return true;
    if (!folder_.write(kFileName, values_.toText())) return false;
    changed_ = false;
    return true;
}

}  // namespace engine
