#pragma once

// Tolerant reading of the player's saved records. A save file is outside input: it may come
// from an older build, be edited by hand or be cut short, so reading one never throws and
// never stops at the first odd field.
//
//  - A missing key, or one holding null, leaves the field at its default, silently (older
//    saves simply did not have it).
//  - A key holding the wrong kind of value (text where a number belongs, a number out of the
//    field's range, a list that does not convert) leaves the default and writes one warning
//    naming the record and the key.
//  - Unknown keys are ignored.
//  - While a StrictReading is alive (on this thread), nothing is written to the log: every
//    field that did not read is counted instead. The save files are read that way once
//    before they are accepted, and a file with any such field is treated as damaged.
//
// Usage: `SavedJson::read(j, "level", record.level, "CreatureInstanceSaved");`

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>

namespace Mub::SavedJson {

// Counts the fields that do not read while it lives, instead of warning about each one.
// Usage: `StrictReading strict; records = j.get<T>(); if (strict.problems() > 0) ...`
class StrictReading {
  public:
    StrictReading();
    ~StrictReading();
    StrictReading(const StrictReading&) = delete;
    StrictReading& operator=(const StrictReading&) = delete;

    // Returns how many fields did not read.
    int problems() const { return problems_; }
    // Returns the first of them, as the warning would have said it.
    const std::string& first() const { return first_; }
    // Counts one problem (called by the readers below).
    void add(std::string text);

  private:
    StrictReading* outer_;
    int problems_ = 0;
    std::string first_;
};

// Writes the warning for a field that did not read: "saved <record>: "<key>" <why>".
void reportField(std::string_view record, std::string_view key, std::string_view why);

// Writes a line about a value that was read but mended (a negative count read as 0): not a
// problem of the file, so a StrictReading neither counts nor prints it.
void notice(std::string_view text);

// Returns whether `j` is an object; warns (naming `record`) when it is something else but null.
bool expectObject(const nlohmann::json& j, std::string_view record);

// Reads `j[key]` into `out` by the rules above; `out` keeps its value when the key does not read.
template <class T>
void read(const nlohmann::json& j, std::string_view key, T& out, std::string_view record) {
    if (!j.is_object()) return;
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    const nlohmann::json& value = *it;
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean())
            return reportField(record, key, "is not true or false; the default is kept");
        out = value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (value.is_number_unsigned()) {
            const auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                return reportField(record, key, "is out of range; the default is kept");
            }
            out = static_cast<T>(v);
        } else if (value.is_number_integer()) {
            const auto v = value.get<std::int64_t>();
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<std::uint64_t>(v) >
                              static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
                return reportField(record, key, "is out of range; the default is kept");
            }
            out = static_cast<T>(v);
        } else {
            return reportField(record, key, "is not a whole number; the default is kept");
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number())
            return reportField(record, key, "is not a number; the default is kept");
        out = value.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) return reportField(record, key, "is not text; the default is kept");
        out = value.get<std::string>();
    } else {
        try {
            T converted = value.get<T>();
            out = std::move(converted);
        } catch (const nlohmann::json::exception& error) {
            reportField(record, key, std::string(error.what()) + "; the default is kept");
        }
    }
}

}  // namespace Mub::SavedJson
