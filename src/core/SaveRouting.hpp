#pragma once

// The game's side of the save store: which file a loose setting lives in, which files have
// changed since the last write, and whether a save is under way.
//
// One SaveRouting per engine (an engine extension), so every new engine — every app start,
// every test — begins with an empty cache, no dirty files and no blocked save. It owns the
// save store of the run; the store reads nothing until asked.
//
// Contract:
//  - The save folder is the one given to openFolder(), else the user's data folder; open the
//    folder before the game manager is created (the driver and the tests do).
//  - Loose settings (one value under one key) are written into "MubMiscInfo.es" and mark it
//    dirty. They are read from "MubMiscInfo.es", which is read from disk on first use. Only
//    while an older one-record save is still on disk (the store's default file) and the
//    settings file is not cached yet are they read from the default file instead, and a value
//    found there is copied over into "MubMiscInfo.es" (cache only).
//  - The store collects the repairs of its reads (see SaveStore::collectRepairs): a damaged
//    file is set aside and its backup put back only once the game has read all its files and
//    knows that none is held; the game manager settles them at the end of its start.
//  - markDirty only records a path; writeDirtyFiles() is the one place that puts dirty files
//    on disk. The dirty map keeps its paths in the order they were first marked and only grows.
//  - Single thread, like the store.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/save/SaveStore.hpp"

namespace engine {
class Engine;
}

namespace Mub {

class SaveRouting {
  public:
    // The file that holds every loose setting.
    static constexpr std::string_view kMiscFile = "MubMiscInfo.es";

    // Made by the engine on first use; opens nothing yet.
    explicit SaveRouting(engine::Engine& engine);
    SaveRouting(const SaveRouting&) = delete;
    SaveRouting& operator=(const SaveRouting&) = delete;

    // Returns the routing of the current engine, or nullptr when there is no engine.
    static SaveRouting* current();
    // Returns the routing of `engine`, making it on first use.
    static SaveRouting& of(engine::Engine& engine);

    // Points the store at `folder`, dropping whatever was cached, dirty or blocked before.
    void openFolder(std::filesystem::path folder);
    // Returns the store, opening the user's data folder when no folder was given.
    engine::SaveStore& store();

    // Stores `value` under `key` in "MubMiscInfo.es" and marks that file dirty; logs and
    // changes nothing when the value cannot be stored.
    void saveSetting(const std::string& key, nlohmann::json value);
    // Returns the loose setting `key`, or `fallback` when no file holds it (see the class
    // comment for where it is looked up).
    nlohmann::json loadSetting(const std::string& key, const nlohmann::json& fallback);
    // Tells whether `key` was stored with saveSetting since the folder was opened.
    bool savedThisRun(const std::string& key) const { return savedThisRun_.contains(key); }
    // Removes the loose setting `key` from "MubMiscInfo.es" and marks the file dirty when it
    // was there.
    void deleteSetting(const std::string& key);

    // Marks `path` as changed since the last write (adding it to the map when new).
    void markDirty(const std::string& path);
    // Tells whether any file is marked changed.
    bool isDirty() const;
    // Tells whether `path` is marked changed.
    bool isDirty(std::string_view path) const;
    // Marks every known path as unchanged; the paths stay in the map.
    void clearDirty();
    // Returns the map of paths in the order they were first marked.
    const std::vector<std::pair<std::string, bool>>& dirtyMap() const { return dirty_; }
    // Tells whether saving is held for the rest of the run: a save file is on disk but could
    // not be read, nor its backup (see SaveStore). Writing the other files then would mix a
    // part started from its defaults with the saved rest, so nothing is written at all.
    bool savingHeld() const { return store_ && !store_->heldFiles().empty(); }
    // Writes every dirty file to disk, in map order; returns false when any write failed
    // (the others are still written). Does not clear the map. Writes nothing while saving is
    // held. With the store's background
    // writes on, a write is only queued here; see settleBackgroundWrites.
    bool writeDirtyFiles();
    // Waits for the store's queued background writes and marks the files of the last
    // writeDirtyFiles dirty again when one of them failed, so the next save writes them anew.
    // Returns false in that case. Quick when nothing is queued (always, without background
    // writes).
    bool settleBackgroundWrites();

    // Chooses whether the store writes its files on its own thread (the apps turn this on:
    // waiting for the disk to confirm a full save takes tens of milliseconds on a slow disk,
    // which would stall a frame). Saves asked for by the app still wait for the disk; only
    // the periodic save does not. Off by default, so tests see every write at once.
    void setBackgroundWrites(bool on);

    // Tells whether a save is under way or did not finish.
    bool blockingSave() const { return blockingSave_; }
    void setBlockingSave(bool blocking) { blockingSave_ = blocking; }

  private:
    // Opens the store on folder_ with its files written off the main thread.
    void openStore();

    std::filesystem::path folder_;
    bool backgroundWrites_ = false;
    std::optional<engine::SaveStore> store_;
    std::vector<std::pair<std::string, bool>> dirty_;
    std::vector<std::string> lastWritten_;
    std::set<std::string, std::less<>> savedThisRun_;
    bool blockingSave_ = false;
};

}  // namespace Mub
