#pragma once

// Reading catalogue JSON without ever throwing: every value is reached through a JsonNode
// that knows its file and JSON pointer, so a wrong type, a missing field or an unknown field
// becomes one line of the report ("file: /maps/0/limitSlot: expected an integer, found
// string") and reading goes on with the default.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "data/catalogue/CatalogueReport.hpp"

namespace Mub {

// One file being read: its display name and where its issues go.
struct JsonFileContext {
    std::string file;
    CatalogueReport* report = nullptr;

    void error(const std::string& path, std::string message) const;
};

// A value inside a file, or nothing (a field that is absent).
class JsonNode {
  public:
    JsonNode() = default;
    JsonNode(const JsonFileContext* context, const nlohmann::json* value, std::string path)
        : context_(context), value_(value), path_(std::move(path)) {}

    bool exists() const { return value_ != nullptr; }
    const nlohmann::json& json() const { return *value_; }
    const std::string& path() const { return path_; }
    const JsonFileContext& context() const { return *context_; }

    // Reports `message` at this value's path.
    void error(std::string message) const;
    // Reports "expected <what>, found <type>" at this value's path.
    void typeError(std::string_view what) const;

    // Tells whether the value is an object / array, reporting it when not.
    bool expectObject() const;
    bool expectArray() const;
    // Returns the number of elements of an array (0 for anything else).
    std::size_t size() const;
    // Returns element `index` of an array.
    JsonNode element(std::size_t index) const;

    // Read the value into `out`; report a wrong type (or an out-of-range integer) and leave
    // `out` unchanged. Return whether `out` was set.
    bool read(bool& out) const;
    bool read(int& out) const;
    bool read(std::int64_t& out) const;
    bool read(float& out) const;
    bool read(double& out) const;
    bool read(std::string& out) const;

  private:
    const JsonFileContext* context_ = nullptr;
    const nlohmann::json* value_ = nullptr;
    std::string path_;
};

// Reads the fields of one object and reports, on finish(), every field nobody asked for:
// a misspelt field name would otherwise be dropped without a word.
class JsonObjectReader {
  public:
    // Starts reading `node`; reports it when it is not an object (then every read is empty).
    explicit JsonObjectReader(const JsonNode& node);

    bool valid() const { return valid_; }
    const JsonNode& node() const { return node_; }
    // Returns the field `key` (absent when missing), marking it as read.
    JsonNode field(std::string_view key);
    // Reads an optional field into `out`; returns whether it was present and well typed.
    template <class T>
    bool optional(std::string_view key, T& out) {
        JsonNode value = field(key);
        return value.exists() && value.read(out);
    }
    // Returns a field that must be present (absent when missing), marking it as read; reports
    // "missing field" when it is not there.
    JsonNode required(std::string_view key);
    // Reads a field that must be present; reports "missing field" when it is not.
    template <class T>
    bool required(std::string_view key, T& out) {
        JsonNode value = required(key);
        return value.exists() && value.read(out);
    }
    // Marks a field as read without reading it.
    void ignore(std::string_view key) { used_.insert(std::string(key)); }
    // Reports every field that was not read.
    void finish();

  private:
    JsonNode node_;
    bool valid_ = false;
    std::set<std::string, std::less<>> used_;
};

// Returns the JSON pointer of `key` below `path`, escaped as pointers require.
std::string childPath(const std::string& path, std::string_view key);
std::string childPath(const std::string& path, std::size_t index);
// Returns the name of a JSON value's type for messages ("string", "an integer"...).
std::string jsonTypeName(const nlohmann::json& value);

}  // namespace Mub
