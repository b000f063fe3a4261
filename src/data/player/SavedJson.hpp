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

#include <algorithm>
#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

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

// The highest level a saved record may hold: far past any upgrade the game offers; values
// per level are worked out level by level, so a huge saved level would stall every frame.
inline constexpr int kMostSavedLevel = 10000;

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

// Reads the list under `key` entry by entry as T (an owned record: a unique_ptr or shared_ptr
// with a serialiser, see OwnedRecord), handing every entry that reads as a record to `keep`;
// entries that read as none are dropped. A key that is missing or null reads as an empty list;
// one that holds something other than a list is reported (naming `record`) and skipped.
template <class T, class Keep>
void readList(const nlohmann::json& j, std::string_view key, std::string_view record, Keep&& keep) {
    if (!j.is_object()) return;
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_array()) return reportField(record, key, "is not a list; it is skipped");
    for (const nlohmann::json& entry : *it) {
        T value = entry.get<T>();
        if (value) keep(std::move(value));
    }
}

// The same into a vector, which is emptied first.
template <class T>
void readList(const nlohmann::json& j, std::string_view key, std::string_view record,
              std::vector<T>& out) {
    out.clear();
    readList<T>(j, key, record, [&out](T value) { out.push_back(std::move(value)); });
}

// The name of a record type in warnings, as a template argument.
template <std::size_t N>
struct RecordName {
    // NOLINTNEXTLINE(google-explicit-constructor): written as a plain string literal
    constexpr RecordName(const char (&text)[N]) { std::copy_n(text, N, name); }
    char name[N];
};

// How an owned record is saved: the record's own object, or null for none. Null reads as none;
// anything else that is not an object reads as none too, with a warning naming `Name`. A
// record type takes it up with
//     template <>
//     struct nlohmann::adl_serializer<std::unique_ptr<Mub::ZoneInfoSaved>>
//         : Mub::SavedJson::OwnedRecord<std::unique_ptr<Mub::ZoneInfoSaved>, "ZoneInfoSaved"> {};
// beside its own to_json / from_json.
template <class Pointer, RecordName Name>
struct OwnedRecord {
    using Record = typename Pointer::element_type;

    static void to_json(nlohmann::json& j, const Pointer& record) {
        if (record) {
            j = *record;
        } else {
            j = nullptr;
        }
    }
    static void from_json(const nlohmann::json& j, Pointer& record) {
        record.reset();
        if (!expectObject(j, Name.name)) return;
        record.reset(new Record());
        j.get_to(*record);
    }
};

// Reads a level as read() does, and treats one below 0 or above kMostSavedLevel as a field
// that did not read (the default is kept).
inline void readLevel(const nlohmann::json& j, std::string_view key, int& out,
                      std::string_view record) {
    int level = out;
    read(j, key, level, record);
    if (level < 0 || level > kMostSavedLevel)
        return reportField(record, key, "is out of range; the default is kept");
    out = level;
}

}  // namespace Mub::SavedJson
