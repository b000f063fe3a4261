#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

// One folder of save files, each a JSON object, and the only code that touches them on disk.
//
// Owns the folder path and the set of names whose disk copy it knows to be good (read and
// accepted, or written by it this run). Contract:
//  - Names are plain file names: no separators, no "..", none of the suffixes this class
//    uses for its own companions (".tmp", ".bak", ".corrupt-..."). Other names are refused
//    and logged, so no caller can ever reach outside the folder.
//  - A write is atomic: the new text goes to "<name>.tmp", is flushed and synced, and is
//    renamed over "<name>"; the folder is synced after. A crash at any moment leaves either
//    the old or the new copy, never a torn one.
//  - Before a good copy is replaced it is kept as "<name>.bak"; a copy that is not good is
//    never kept as the backup, it is set aside as "<name>.corrupt-<time>" instead.
//  - A copy that does not parse when read is set aside as "<name>.corrupt-<time>" (logged)
//    and the backup, when it parses, is put back in its place. Nothing is dropped silently.
//  - The folder is created on the first write, never on a read.
class SaveFolder {
  public:
    // What a read found; the contents went to the parse callback for Loaded and Restored.
    enum class ReadStatus {
        Loaded,    // the file parsed
        Restored,  // the file was corrupt, set aside, and its backup parsed and took its place
        Missing,   // no such file on disk
        Corrupt,   // the file was corrupt and set aside; no usable backup: start empty
        Failed,    // refused name or an I/O error; nothing changed on disk
    };

    // Accepts the text of a file: parses it, keeps the result, and returns true when valid.
    using Parser = std::function<bool(std::string_view text)>;

    // Holds the folder at `dir` (not created until something is written).
    explicit SaveFolder(std::filesystem::path dir);

    // Returns the folder path.
    const std::filesystem::path& path() const { return dir_; }

    // Returns true when `name` is a plain file name this folder accepts.
    static bool isPlainName(std::string_view name);
    // Returns true when a file called `name` exists on disk; false for refused names.
    bool exists(std::string_view name) const;

    // Writes `text` as file `name` atomically, keeping the previous good copy as the backup;
    // returns false and logs when the name is refused or the disk fails (the old copy stays).
    bool write(std::string_view name, std::string_view text);
    // Reads file `name` through `parse`, recovering from the backup when it is corrupt (see the
    // class comment); logs every recovery and failure.
    ReadStatus read(std::string_view name, const Parser& parse);
    // Deletes file `name` and its backup; returns false and logs when a delete failed.
    bool remove(std::string_view name);

  private:
    bool writeTemporaryAndRename(const std::string& name, std::string_view text);
    void keepBackupOf(const std::string& name);
    std::filesystem::path setAside(const std::string& name);

    std::filesystem::path dir_;
    std::set<std::string, std::less<>> knownGood_;
};

}  // namespace engine
