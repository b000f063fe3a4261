/*
 * Sends each complaint about a saved value either to the log or, while a StrictReading lives on
 * the calling thread, into that object's count, found through a thread-local pointer.
 */
#include "data/player/SavedJson.hpp"

#include <fmt/format.h>

#include "engine/log/Log.hpp"

namespace Mub::SavedJson {

namespace {

thread_local StrictReading* strictReading = nullptr;

}  // namespace

// Readings nest like a stack: the previous one is remembered here and put back by the destructor,
// so they must end in reverse order of creation.
StrictReading::StrictReading() : outer_(strictReading) {
    strictReading = this;
}

StrictReading::~StrictReading() {
    strictReading = outer_;
}

void StrictReading::add(std::string text) {
    // The text is kept for the first problem only; later ones just raise the count.
    if (problems_++ == 0) first_ = std::move(text);
}

void reportField(std::string_view record, std::string_view key, std::string_view why) {
    if (strictReading != nullptr) {
        strictReading->add(fmt::format("saved {}: \"{}\" {}", record, key, why));
        return;
    }
    engine::log().warn("saved {}: \"{}\" {}", record, key, why);
}

void notice(std::string_view text) {
    if (strictReading == nullptr) engine::log().warn("{}", text);
}

bool expectObject(const nlohmann::json& j, std::string_view record) {
    if (j.is_object()) return true;
    if (!j.is_null()) {
        if (strictReading != nullptr) {
            strictReading->add(
                fmt::format("saved {} is not an object ({})", record, j.type_name()));
        } else {
            engine::log().warn("saved {} is not an object ({}); the defaults are kept", record,
                               j.type_name());
        }
    }
    return false;
}

}  // namespace Mub::SavedJson
