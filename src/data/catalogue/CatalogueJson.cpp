/*
 * Walks parsed JSON through nodes that carry their own path, and turns mismatches into report
 * entries so that reading can go on. A JsonNode borrows its value and its context, so both must
 * outlive it; an absent node answers false, zero or another absent node, which lets callers chain
 * reads without testing each step. JsonObjectReader collects the keys asked for through field(),
 * and finish() compares them with the keys really present, so it has to run after the last read.
 */
#include "data/catalogue/CatalogueJson.hpp"

#include <cmath>
#include <limits>

namespace Mub {

void JsonFileContext::error(const std::string& path, std::string message) const {
    if (report != nullptr) report->add(file, path, std::move(message));
}

// JSON pointers reserve '/' as separator and '~' as escape sign. Key "a/b~c" below "/maps" gives
// "/maps/a~1b~0c"; the single pass keeps the '~' of an added escape from being escaped again.
std::string childPath(const std::string& path, std::string_view key) {
    std::string escaped;
    for (char c : key) {
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return path + "/" + escaped;
}

std::string childPath(const std::string& path, std::size_t index) {
    return path + "/" + std::to_string(index);
}

std::string jsonTypeName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number with a fraction";
        default:
            return "an unreadable value";
    }
}

void JsonNode::error(std::string message) const {
    if (context_ != nullptr) context_->error(path_, std::move(message));
}

void JsonNode::typeError(std::string_view what) const {
    error("expected " + std::string(what) + ", found " + jsonTypeName(*value_));
}

bool JsonNode::expectObject() const {
    if (!exists()) return false;
    if (value_->is_object()) return true;
    typeError("an object");
    return false;
}

bool JsonNode::expectArray() const {
    if (!exists()) return false;
    if (value_->is_array()) return true;
    typeError("an array");
    return false;
}

std::size_t JsonNode::size() const {
    return exists() && value_->is_array() ? value_->size() : 0;
}

JsonNode JsonNode::element(std::size_t index) const {
    // A value of another kind or an index past the end gives an absent node without a report; call
    // expectArray() first when the wrong kind should be reported.
    if (!exists() || !value_->is_array() || index >= value_->size()) return {};
    return JsonNode(context_, &(*value_)[index], childPath(path_, index));
}

bool JsonNode::read(bool& out) const {
    if (!exists()) return false;
    if (!value_->is_boolean()) {
        typeError("true or false");
        return false;
    }
    out = value_->get<bool>();
    return true;
}

bool JsonNode::read(std::int64_t& out) const {
    if (!exists()) return false;
    if (value_->is_number_integer()) {
        // The library stores non-negative literals as unsigned, so values above the signed maximum
        // can arrive here. 9223372036854775808 would not survive the conversion to int64 and is
        // reported instead.
        if (value_->is_number_unsigned() &&
            value_->get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            error("integer out of range");
            return false;
        }
        out = value_->get<std::int64_t>();
        return true;
    }
    typeError("an integer");
    return false;
}

bool JsonNode::read(int& out) const {
    std::int64_t wide = 0;
    // The 64-bit read has already reported a wrong type, so only the narrower range is left to
    // test: with a 32-bit int, 3000000000 passes there and is refused below.
    if (!read(wide)) return false;
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        error("integer out of range");
        return false;
    }
    out = static_cast<int>(wide);
    return true;
}

bool JsonNode::read(double& out) const {
    if (!exists()) return false;
    if (!value_->is_number()) {
        typeError("a number");
        return false;
    }
    out = value_->get<double>();
    return true;
}

bool JsonNode::read(float& out) const {
    double wide = 0;
    if (!read(wide)) return false;
    // A finite double beyond the range of float, such as 1e39, has no defined conversion to float,
    // so it is refused before the cast.
    if (std::isfinite(wide) && std::fabs(wide) > std::numeric_limits<float>::max()) {
        error("number out of range");
        return false;
    }
    out = static_cast<float>(wide);
    return true;
}

bool JsonNode::read(std::string& out) const {
    if (!exists()) return false;
    if (!value_->is_string()) {
        typeError("a string");
        return false;
    }
    out = value_->get<std::string>();
    return true;
}

JsonObjectReader::JsonObjectReader(const JsonNode& node) : node_(node) {
    valid_ = node_.expectObject();
}

JsonNode JsonObjectReader::field(std::string_view key) {
    // The key counts as used whatever the later read finds, so a field of the wrong type gives one
    // issue and not a second one as an unknown field.
    used_.insert(std::string(key));
    if (!valid_) return {};
    const nlohmann::json& object = node_.json();
    auto found = object.find(std::string(key));
    if (found == object.end()) return {};
    return JsonNode(&node_.context(), &*found, childPath(node_.path(), key));
}

JsonNode JsonObjectReader::required(std::string_view key) {
    JsonNode value = field(key);
    // A value that is not an object was reported by the constructor; staying silent here avoids
    // one more issue per expected field.
    if (!value.exists() && valid_) node_.error("missing field \"" + std::string(key) + "\"");
    return value;
}

void JsonObjectReader::finish() {
    if (!valid_) return;
    for (auto it = node_.json().begin(); it != node_.json().end(); ++it) {
        if (used_.find(it.key()) == used_.end()) {
            JsonNode(&node_.context(), &it.value(), childPath(node_.path(), it.key()))
                .error("unknown field \"" + it.key() + "\"");
        }
    }
}

}  // namespace Mub
