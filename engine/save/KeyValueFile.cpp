/*
 * Holds the contents of one save file as a list of entries plus a map from each key to its
 * position in that list, and converts them to and from JSON text. The map must agree with the list
 * at all times, so set() and erase() update both. Reading runs from fromText() through
 * parseDocument() to fromDocument(), with the nesting checked before the parser sees the text.
 * Writing dumps each value separately, so bad text in one entry leaves the others as they are.
 */
#include "engine/save/KeyValueFile.hpp"

#include "engine/log/Log.hpp"

namespace engine {

namespace {

// Dumps strictly first so a bad string is noticed in the log, then falls back to replacing
// the offending bytes so the rest of the file still reaches the disk.
std::string dumpForFile(const nlohmann::json& value, std::string_view key) {
    try {
        return value.dump();
    } catch (const nlohmann::json::type_error& error) {
        log().warn("save: key \"{}\" holds text that is not UTF-8; bad bytes replaced ({})", key,
                   error.what());
        // The -1 means no line breaks, as in the plain dump() above, so the entry stays on one
        // line.
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

// Tells whether the arrays and objects of `text` nest deeper than `most`, in one pass that
// skips over strings; the parser itself is only trusted with text that passed.
bool nestsDeeperThan(std::string_view text, int most) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string and brackets
            // after it are still not counted.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With `most` at 2, [[1]] passes and a third open bracket stops the scan.
            if (++depth > most) return true;
        } else if (c == ']' || c == '}') {
            // Kinds of bracket are not matched here; the parser rejects text that mixes them up.
            --depth;
        }
    }
    return false;
}

}  // namespace

void KeyValueFile::set(const std::string& key, nlohmann::json value) {
    auto found = index_.find(key);
    if (found != index_.end()) {
        entries_[found->second].second = std::move(value);
        return;
    }
    // The size before the append is the position the new entry gets, so this must come first.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
}

// The pointer leads into the entry list: erasing a key or adding a new one can invalidate it.
const nlohmann::json* KeyValueFile::find(const std::string& key) const {
    auto found = index_.find(key);
    return found == index_.end() ? nullptr : &entries_[found->second].second;
}

bool KeyValueFile::erase(const std::string& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return false;
    std::size_t at = found->second;
    index_.erase(found);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    // Entries behind the gap moved down by one: erasing b from a, b, c takes c from 2 to 1, and
    // its index must follow.
    for (std::size_t i = at; i < entries_.size(); ++i)
        index_[entries_[i].first] = i;
    return true;
}

std::vector<std::string> KeyValueFile::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& entry : entries_)
        out.push_back(entry.first);
    return out;
}

std::string KeyValueFile::toText() const {
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : entries_) {
        // The separator goes before each entry, so none trails the last one; with no entries the
        // text is just {} and a newline.
        text += first ? "\n" : ",\n";
        first = false;
        text += dumpForFile(nlohmann::json(key), key);
        text += ": ";
        text += dumpForFile(value, key);
    }
    text += first ? "}\n" : "\n}\n";
    return text;
}

std::optional<nlohmann::ordered_json> KeyValueFile::parseDocument(std::string_view text) {
    if (nestsDeeperThan(text, kMostDepth)) {
        log().warn("save: text nests deeper than {} levels", kMostDepth);
        return std::nullopt;
    }
    // The false turns exceptions off: malformed text comes back as a discarded value.
    auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

std::optional<KeyValueFile> KeyValueFile::fromDocument(const nlohmann::ordered_json& document) {
    if (!document.is_object()) return std::nullopt;
    KeyValueFile file;
    file.entries_.reserve(document.size());
    for (const auto& [key, value] : document.items())
        file.set(key, nlohmann::json(value));
    return file;
}

std::optional<KeyValueFile> KeyValueFile::fromText(std::string_view text) {
    std::optional<nlohmann::ordered_json> document = parseDocument(text);
    if (!document) return std::nullopt;
    return fromDocument(*document);
}

}  // namespace engine
