#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/save/KeyValueFile.hpp"
#include "engine/save/SaveFolder.hpp"
#include "engine/save/SaveWriter.hpp"

namespace engine {

// The game's key-value save store: named files in one save folder, each a JSON object of
// key -> value, worked on through a memory cache.
//
// Owns the cache (file name -> contents) and the folder. Contract, in short:
//  - Reads (load, keyExists, keys) look at the cache only. A file that was never cached
//    reads as empty, whatever is on disk: cacheFile() is how disk contents come in.
//  - Writes of a value (save, deleteKey) change only the cached copy. A file that is on disk
//    but not cached yet is cached first, so writing it back can never drop the keys that
//    were only on disk. storeCachedFile() is the one way the cache reaches the disk.
//  - Disk writes are atomic and keep the previous good copy; a file that does not parse is
//    set aside and replaced by the backup or by an empty file (see SaveFolder). A file may
//    have a check (setFileCheck): a copy that parses but fails it is treated exactly like
//    one that does not parse. Nothing in here throws: failures are logged and answered with
//    false or the given default.
//  - A file that is on disk but could not be read, nor its backup, is held: the store never
//    writes it (nor a value into it) for the rest of its life, so a good copy that only
//    could not be reached this time is still there next time. incidents() tells what every
//    read had to recover from.
//  - A store can collect its repairs (collectRepairs): its reads then leave the disk as they
//    found it, and settleRepairs() does the repairs once every file is read, or forgets them
//    when a file is held. A write or a delete settles them first. Once a file is held, no
//    read changes the disk any more.
//  - File names are plain names inside the folder; anything else is refused and logged.
//  - Values are anything nlohmann::json converts: types with to_json / from_json included.
//    A stored value that does not convert to the requested type loads as the default.
//  - Single thread: the game's main thread owns the store. With background writes on, the
//    disk work of storeCachedFile() moves to a writer thread (see SaveWriter); every other
//    disk operation first waits for the writes queued before it, so the store still reads
//    and deletes exactly what it wrote.
class SaveStore {
  public:
    // The file that the older one-record layout lived in; the game migrates and deletes it.
    static constexpr std::string_view kDefaultFile = "MubSave.es";

    // Opens the store on `folder` (created on the first write). Nothing is read yet.
    explicit SaveStore(std::filesystem::path folder);

    // Returns the save folder.
    const std::filesystem::path& folder() const { return folder_.path(); }

    // Stores `value` under `key` in the cached `file`, creating the cached file when needed;
    // returns false (and logs) for a refused file name or a value that cannot be converted.
    template <class T>
    bool save(const std::string& key, const T& value, std::string_view file = kDefaultFile);
    // Stores an already converted value; same rules as save().
    bool saveValue(const std::string& key, nlohmann::json value,
                   std::string_view file = kDefaultFile);

    // Returns the value under `key` of the cached `file` as T, or `fallback` when the file is
    // not cached, the key is missing or the value does not convert to T (the last is logged).
    template <class T>
    T load(const std::string& key, std::string_view file, T fallback) const;
    // Returns the raw value under `key` of the cached `file`, or nothing.
    std::optional<nlohmann::json> loadValue(const std::string& key,
                                            std::string_view file = kDefaultFile) const;
    // Returns true when the cached `file` holds `key`.
    bool keyExists(const std::string& key, std::string_view file = kDefaultFile) const;
    // Returns the keys of the cached `file` in stored order; empty when it is not cached.
    std::vector<std::string> keys(std::string_view file) const;
    // Removes `key` from the cached `file`; returns false when it was not there.
    bool deleteKey(const std::string& key, std::string_view file = kDefaultFile);

    // Looks at a file's parsed document (keys in file order) before it is accepted; may bring
    // older forms up to date in place. Returns an empty text when the document holds the
    // file's own records, else what is wrong with it.
    using FileCheck = std::function<std::string(nlohmann::ordered_json& document)>;
    // Makes every later read of `file` (and of its backup) pass `check` as well as parse.
    void setFileCheck(std::string file, FileCheck check);

    // Reads `file` from disk into the cache, replacing the cached copy. Returns true when
    // the disk copy (or, for a corrupt one, its backup) is now cached. Returns false when
    // there is no such file (the cache is left alone), when it was corrupt with no backup
    // (the cache now holds an empty file), when it could not be read (it is held, the cache
    // is left alone), or when the name is refused.
    bool cacheFile(std::string_view file);
    // Tells whether `file` is held: on disk, unreadable, and never to be written by this store.
    bool isHeld(std::string_view file) const { return held_.contains(file); }
    // Makes the reads from now on keep their repairs (a damaged copy set aside, the backup put
    // in its place) until settleRepairs(); what they answer and report is as if done.
    void collectRepairs() { folder_.collectRepairs(); }
    // Does the collected repairs and stops collecting, unless a file is held: then they are
    // forgotten and the disk stays as it was found. A copy that cannot be moved aside makes
    // its file held.
    void settleRepairs();
    // Returns the held files, by name.
    const std::set<std::string, std::less<>>& heldFiles() const { return held_; }
    // Returns what the reads so far had to recover from, oldest first.
    const std::vector<SaveFolder::Incident>& incidents() const { return folder_.incidents(); }
    // Writes the cached `file` to disk atomically; returns false (and logs) when it is not
    // cached or the write failed; the cached copy stays either way. With background writes
    // on, the text is taken now and written on the writer thread: true means queued, and a
    // failure is logged and reported by flush().
    bool storeCachedFile(std::string_view file);
    // Chooses whether storeCachedFile() writes on a background thread (true) or before it
    // returns (false, the default). Turning it off waits for the queued writes.
    void setBackgroundWrites(bool on);
    // Waits until every queued background write is on disk; returns false when one failed
    // since the last flush. True at once when nothing is queued.
    bool flush();

    // Returns true when `file` exists on disk (the cache is not consulted).
    bool fileExists(std::string_view file) const;
    // Returns true when `file` is held in the cache (whether or not it is on disk).
    bool isCached(std::string_view file) const;
    // Deletes `file` from disk (with its backup) and from the cache; false when a delete
    // failed or the name is refused.
    bool deleteFile(std::string_view file);

    // Returns true when the default file exists on disk.
    bool defaultFileExists() const { return fileExists(kDefaultFile); }
    // Returns the keys of the cached default file, in stored order.
    std::vector<std::string> defaultFileKeys() const { return keys(kDefaultFile); }
    // Deletes the default file from disk and cache.
    bool deleteDefaultFile() { return deleteFile(kDefaultFile); }

    // Returns an independent copy of `value` made by a round trip through JSON (the same
    // conversion the store saves with), so the copy shares nothing with the original.
    template <class T>
    static T deepCopy(const T& value);

  private:
    KeyValueFile* cachedForWrite(std::string_view file);
    const KeyValueFile* cached(std::string_view file) const;
    static void reportConversion(const std::string& key, std::string_view file, const char* what,
                                 bool saving);

    void waitForWrites() const;

    SaveFolder folder_;
    std::map<std::string, KeyValueFile, std::less<>> cache_;
    std::map<std::string, FileCheck, std::less<>> checks_;
    std::set<std::string, std::less<>> held_;
    // Declared after the folder it writes into, so it finishes its queue before the folder
    // goes away.
    std::unique_ptr<SaveWriter> writer_;
};

template <class T>
bool SaveStore::save(const std::string& key, const T& value, std::string_view file) {
    nlohmann::json converted;
    try {
        converted = value;
    } catch (const nlohmann::json::exception& error) {
        reportConversion(key, file, error.what(), true);
        return false;
    }
    return saveValue(key, std::move(converted), file);
}

template <class T>
T SaveStore::load(const std::string& key, std::string_view file, T fallback) const {
    const KeyValueFile* contents = cached(file);
    const nlohmann::json* value = contents ? contents->find(key) : nullptr;
    if (!value) return fallback;
    try {
        return value->template get<T>();
    } catch (const nlohmann::json::exception& error) {
        reportConversion(key, file, error.what(), false);
        return fallback;
    }
}

template <class T>
T SaveStore::deepCopy(const T& value) {
    return nlohmann::json(value).template get<T>();
}

}  // namespace engine
