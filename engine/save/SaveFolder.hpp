#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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
//    "Does not parse" includes what cannot be a save at all: anything but a regular file (a
//    folder, a pipe, a link that loops) and a file larger than kMostBytes. Reads never block:
//    a pipe is opened without waiting for a writer and then refused.
//  - A copy that is there but cannot be read (no permission, an I/O error) may still be
//    good, so it is left where it is unless its backup reads and takes its place; with no
//    usable backup it is reported as Unreadable and must not be written over this run.
//  - Every recovery and every loss is kept as an Incident, for the game to tell the player.
//  - While repairs are collected (collectRepairs), a read changes nothing on disk: what it
//    would set aside and put back is kept as a repair, and the read answers as if it were
//    done. applyRepairs() then does them all; dropRepairs() forgets them, leaving the disk as
//    it was found. A game that reads several files decides only once all are read whether it
//    may change the disk at all (one it cannot read stops it from saving anything).
//  - The folder is created on the first write, never on a read.
class SaveFolder {
  public:
    // What a read found; the contents went to the parse callback for Loaded and Restored.
    enum class ReadStatus {
        Loaded,      // the file parsed
        Restored,    // the file was corrupt, set aside, and its backup parsed and took its place
        Missing,     // no such file on disk
        Corrupt,     // the file was corrupt and set aside; no usable backup: start empty
        Unreadable,  // the file is there but neither it nor its backup could be read; left as is
        Failed,      // refused name; nothing changed on disk
    };

    // The largest file a read accepts; a real save is a few hundred kilobytes at most.
    static constexpr std::size_t kMostBytes = 8u << 20;

    // Something a read had to recover from, for the game to tell the player.
    struct Incident {
        enum class Outcome {
            Restored,  // the backup took the file's place: at most the last save is lost
            Reset,     // nothing usable: the file's part starts from its defaults
            Held,      // nothing could be read and the file is left untouched on disk
        };
        std::string file;     // the save file's name
        std::string problem;  // what was wrong with it ("does not parse", "is a folder" ...)
        std::string keptAs;   // the name it was set aside under; empty when it was not moved
                              // (yet: a collected repair fills it in when it is done)
        Outcome outcome = Outcome::Reset;
    };

    // Accepts the text of a file: parses it, keeps the result, and returns true when valid.
    using Parser = std::function<bool(std::string_view text)>;

    // Holds the folder at `dir` (not created until something is written).
    explicit SaveFolder(std::filesystem::path dir);

    // Returns the folder path.
    const std::filesystem::path& path() const { return dir_; }

    // Returns true when `name` is a plain file name this folder accepts.
    static bool isPlainName(std::string_view name);
    // Returns true when something called `name` is on disk (a file, or anything that stands
    // in its place: a folder, a pipe, a broken link); false for refused names.
    bool exists(std::string_view name) const;

    // Writes `text` as file `name` atomically, keeping the previous good copy as the backup;
    // returns false and logs when the name is refused or the disk fails (the old copy stays).
    bool write(std::string_view name, std::string_view text);
    // Reads file `name` through `parse`, recovering from the backup when it is corrupt (see the
    // class comment); logs every recovery and failure.
    ReadStatus read(std::string_view name, const Parser& parse);
    // Deletes file `name` and its backup; returns false and logs when a delete failed.
    bool remove(std::string_view name);

    // Returns every recovery and loss of the reads so far, oldest first.
    const std::vector<Incident>& incidents() const { return incidents_; }

    // From now on, reads keep their repairs instead of doing them (see the class comment).
    void collectRepairs() { collecting_ = true; }
    // Tells whether collected repairs wait to be done.
    bool hasRepairs() const { return !repairs_.empty(); }
    // Does every collected repair and stops collecting. Returns the files whose damaged copy
    // could not be moved aside: each is left as it is (its incident now says Held), and must
    // not be written over this run.
    std::vector<std::string> applyRepairs();
    // Forgets the collected repairs; collecting goes on, so the disk stays as it was found.
    void dropRepairs();

  private:
    // A read's work on disk, kept until the reader knows it may change the disk.
    struct Repair {
        std::string file;
        std::string problem;
        std::optional<std::string> backupText;  // what takes the file's place, when anything
        std::size_t incident = 0;               // its entry in incidents_
    };

    bool writeTemporaryAndRename(const std::string& name, std::string_view text);
    void keepBackupOf(const std::string& name);
    std::filesystem::path setAside(const std::string& name, std::string_view problem);
    void record(std::string_view name, std::string problem, const std::filesystem::path& keptAs,
                Incident::Outcome outcome);
    // Sets the damaged copy aside and puts the backup (if any) in its place; false, and the
    // incident says Held, when the copy could not be moved.
    bool repair(const Repair& repair);

    std::filesystem::path dir_;
    std::set<std::string, std::less<>> knownGood_;
    std::vector<Incident> incidents_;
    bool collecting_ = false;
    std::vector<Repair> repairs_;
};

}  // namespace engine
