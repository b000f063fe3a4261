/*
 * Keeps parsed save files in a memory cache and moves them to and from disk through one folder
 * object. Values are read and changed in the cache; cacheFile() brings a file in, and
 * storeCachedFile() turns its contents into text, then writes that directly or queues it for the
 * writer thread. A file that cannot be read joins held_, which blocks later reads and stores of
 * it. Reads, repairs and deletes first wait for queued writes, because the thread uses the same
 * folder.
 */
#include "engine/save/SaveStore.hpp"

#include "engine/log/Log.hpp"

namespace engine {

SaveStore::SaveStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

void SaveStore::setBackgroundWrites(bool on) {
    if (on && !writer_) writer_ = std::make_unique<SaveWriter>(folder_);
    if (!on && writer_) {
        writer_->flush();
        writer_.reset();
    }
}

bool SaveStore::flush() {
    return writer_ ? writer_->flush() : true;
}

void SaveStore::waitForWrites() const {
    if (writer_) writer_->flush();
}

void SaveStore::reportConversion(const std::string& key, std::string_view file, const char* what,
                                 bool saving) {
    if (saving) {
        log().error("save: cannot convert \"{}\" for {}: {}", key, file, what);
    } else {
        log().warn("save: \"{}\" in {} does not read as the asked type: {}", key, file, what);
    }
}

// The pointer leads into a std::map node, so adding other files leaves it valid; erasing this file
// does not.
const KeyValueFile* SaveStore::cached(std::string_view file) const {
    auto found = cache_.find(file);
    return found == cache_.end() ? nullptr : &found->second;
}

KeyValueFile* SaveStore::cachedForWrite(std::string_view file) {
    if (!SaveFolder::isPlainName(file)) {
        log().error("save: refused file name \"{}\"", file);
        return nullptr;
    }
    auto found = cache_.find(file);
    if (found != cache_.end()) return &found->second;
    if (isHeld(file)) return nullptr;  // reported when it was read
    // Bring the disk copy in first: a file started empty in the cache would otherwise
    // overwrite every key that was only on disk the next time it is written.
    if (fileExists(file) && !cacheFile(file) && !isCached(file)) {
        log().error("save: {} is on disk but could not be read; not writing over it", file);
        return nullptr;
    }
    // An entry may already exist here: cacheFile() returns false for a corrupt file with no
    // backup, yet leaves an empty one to go on from. With nothing on disk, the lookup itself
    // creates the empty entry.
    return &cache_[std::string(file)];
}

bool SaveStore::saveValue(const std::string& key, nlohmann::json value, std::string_view file) {
    KeyValueFile* contents = cachedForWrite(file);
    if (!contents) return false;
    contents->set(key, std::move(value));
    return true;
}

std::optional<nlohmann::json> SaveStore::loadValue(const std::string& key,
                                                   std::string_view file) const {
    const KeyValueFile* contents = cached(file);
    const nlohmann::json* value = contents ? contents->find(key) : nullptr;
    if (!value) return std::nullopt;
    return *value;
}

bool SaveStore::keyExists(const std::string& key, std::string_view file) const {
    const KeyValueFile* contents = cached(file);
    return contents && contents->contains(key);
}

std::vector<std::string> SaveStore::keys(std::string_view file) const {
    const KeyValueFile* contents = cached(file);
    return contents ? contents->keys() : std::vector<std::string>{};
}

// Goes through cachedForWrite(), so deleting a key can read the file from disk first, and leaves
// an empty cached entry when an accepted name exists nowhere.
bool SaveStore::deleteKey(const std::string& key, std::string_view file) {
    KeyValueFile* contents = cachedForWrite(file);
    return contents && contents->erase(key);
}

void SaveStore::setFileCheck(std::string file, FileCheck check) {
    checks_.insert_or_assign(std::move(file), std::move(check));
}

void SaveStore::settleRepairs() {
    // Repairs work on the same folder as the writer thread, so its queue has to be empty first.
    waitForWrites();
    if (!held_.empty()) {
        folder_.dropRepairs();
        return;
    }
    for (std::string& file : folder_.applyRepairs())
        held_.insert(std::move(file));
}

bool SaveStore::cacheFile(std::string_view file) {
    if (isHeld(file)) return false;  // read once, reported once
    waitForWrites();
    // A store that holds a file changes nothing on disk: its later reads repair nothing.
    if (!held_.empty()) folder_.collectRepairs();
    std::optional<KeyValueFile> parsed;
    const auto check = checks_.find(file);
    auto status = folder_.read(file, [&](std::string_view text) {
        // The callback can run twice, for the file and then its backup, so each run starts without
        // a result.
        parsed.reset();
        std::optional<nlohmann::ordered_json> document = KeyValueFile::parseDocument(text);
        if (!document) return false;
        if (check != checks_.end() && check->second) {
            const std::string problem = check->second(*document);
            if (!problem.empty()) {
                log().error("save: {} does not hold the game's records: {}", file, problem);
                return false;
            }
        }
        // Built only after the check, which may have updated the document in place, so the cache
        // gets the updated form.
        parsed = KeyValueFile::fromDocument(*document);
        return parsed.has_value();
    });
    switch (status) {
        case SaveFolder::ReadStatus::Loaded:
        case SaveFolder::ReadStatus::Restored:
            cache_.insert_or_assign(std::string(file), std::move(*parsed));
            return true;
        case SaveFolder::ReadStatus::Corrupt:
            cache_.insert_or_assign(std::string(file), KeyValueFile{});
            return false;
        case SaveFolder::ReadStatus::Unreadable:
            // Collecting starts at once, so reads of other files after this one leave the disk
            // alone, and settleRepairs() drops what they gathered.
            held_.insert(std::string(file));
            folder_.collectRepairs();
            return false;
        case SaveFolder::ReadStatus::Missing:
        case SaveFolder::ReadStatus::Failed:
            return false;
    }
    return false;
}

bool SaveStore::storeCachedFile(std::string_view file) {
    if (isHeld(file)) return false;
    const KeyValueFile* contents = cached(file);
    if (!contents) {
        log().warn("save: {} is not cached; nothing to write", file);
        return false;
    }
    // Writing means the disk may change: the repairs of the reads go first, so a damaged copy
    // is set aside before a new one takes its name.
    if (held_.empty() && folder_.hasRepairs()) {
        settleRepairs();
        // Settling can put this very file in held_, when its damaged copy could not be moved;
        // writing now would replace that copy.
        if (isHeld(file)) return false;
    }
    if (writer_) {
        // The text is made here on the calling thread, so the writer never touches the cache, and
        // later changes wait for the next store.
        writer_->enqueue(std::string(file), contents->toText());
        return true;
    }
    return folder_.write(file, contents->toText());
}

bool SaveStore::fileExists(std::string_view file) const {
    return folder_.exists(file);
}

bool SaveStore::isCached(std::string_view file) const {
    return cache_.contains(file);
}

bool SaveStore::deleteFile(std::string_view file) {
    waitForWrites();
    if (held_.empty() && folder_.hasRepairs()) settleRepairs();
    // Disk goes first: when the removal fails, the cached copy stays.
    if (!folder_.remove(file)) return false;
    auto found = cache_.find(file);
    if (found != cache_.end()) cache_.erase(found);
    return true;
}

}  // namespace engine
