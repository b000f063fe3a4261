#include "core/SaveRouting.hpp"

#include <algorithm>

#include "data/player/SaveChecks.hpp"
#include "engine/log/Log.hpp"
#include "engine/save/SaveDir.hpp"
#include "engine/scene/Engine.hpp"

namespace Mub {

SaveRouting::SaveRouting(engine::Engine& /*engine*/) {}

SaveRouting* SaveRouting::current() {
    engine::Engine* engine = engine::Engine::current();
    return engine ? &engine->extension<SaveRouting>() : nullptr;
}

SaveRouting& SaveRouting::of(engine::Engine& engine) {
    return engine.extension<SaveRouting>();
}

void SaveRouting::openFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
    openStore();
    dirty_.clear();
    savedThisRun_.clear();
    blockingSave_ = false;
}

void SaveRouting::openStore() {
    store_.emplace(folder_);
    SaveChecks::install(*store_);
    // The game reads all its files before it knows whether it may save: until then a read
    // changes nothing on disk (GameManager settles the repairs once its files are read).
    store_->collectRepairs();
    store_->setBackgroundWrites(backgroundWrites_);
}

void SaveRouting::setBackgroundWrites(bool on) {
    backgroundWrites_ = on;
    if (store_) store_->setBackgroundWrites(on);
}

engine::SaveStore& SaveRouting::store() {
    if (!store_) {
        if (folder_.empty()) folder_ = engine::resolveSaveDir();
        openStore();
    }
    return *store_;
}

void SaveRouting::saveSetting(const std::string& key, nlohmann::json value) {
    if (!store().saveValue(key, std::move(value), kMiscFile)) return;
    savedThisRun_.insert(key);
    markDirty(std::string(kMiscFile));
}

nlohmann::json SaveRouting::loadSetting(const std::string& key, const nlohmann::json& fallback) {
    engine::SaveStore& saves = store();
    if (!saves.isCached(kMiscFile) && !saves.defaultFileExists()) {
        // In the current layout the settings file is the only place a setting can be, so it
        // is read in on first use: a component that awakes before the game manager (the timer
        // service reading "LastTimeGame", the guide's resume step) gets the stored value and
        // not the default.
        saves.cacheFile(kMiscFile);
    }
    if (saves.isCached(kMiscFile)) return saves.loadValue(key, kMiscFile).value_or(fallback);
    // Until the settings file is cached, a value of the older layout (in the default file)
    // wins and is carried over, so it survives the default file's deletion.
    if (auto older = saves.loadValue(key, engine::SaveStore::kDefaultFile);
        older && *older != fallback) {
        saves.saveValue(key, *older, kMiscFile);
        return *older;
    }
    return saves.loadValue(key, kMiscFile).value_or(fallback);
}

void SaveRouting::deleteSetting(const std::string& key) {
    // Only a real removal marks the file: the timer service drops its key every second while
    // offline, and that must not cause a disk write each time.
    if (store().deleteKey(key, kMiscFile)) markDirty(std::string(kMiscFile));
}

void SaveRouting::markDirty(const std::string& path) {
    for (auto& [known, dirty] : dirty_) {
        if (known == path) {
            dirty = true;
            return;
        }
    }
    dirty_.emplace_back(path, true);
}

bool SaveRouting::isDirty() const {
    return std::any_of(dirty_.begin(), dirty_.end(),
                       [](const auto& entry) { return entry.second; });
}

bool SaveRouting::isDirty(std::string_view path) const {
    for (const auto& [known, dirty] : dirty_) {
        if (known == path) return dirty;
    }
    return false;
}

void SaveRouting::clearDirty() {
    for (auto& entry : dirty_)
        entry.second = false;
}

bool SaveRouting::writeDirtyFiles() {
    settleBackgroundWrites();
    if (savingHeld()) return true;
    engine::SaveStore& saves = store();
    bool allWritten = true;
    lastWritten_.clear();
    for (const auto& [path, dirty] : dirty_) {
        if (!dirty) continue;
        if (!saves.isCached(path)) {
            // Marked but never stored: there is nothing newer than the disk copy to write.
            engine::log().warn("save file {} was marked changed but holds nothing", path);
            continue;
        }
        if (saves.storeCachedFile(path)) {
            lastWritten_.push_back(path);
        } else {
            allWritten = false;
        }
    }
    return allWritten;
}

bool SaveRouting::settleBackgroundWrites() {
    if (!store_ || store_->flush()) return true;
    // Which queued write failed is not known here; writing them all again is cheap and safe.
    for (const std::string& path : lastWritten_)
        markDirty(path);
    lastWritten_.clear();
    return false;
}

}  // namespace Mub
