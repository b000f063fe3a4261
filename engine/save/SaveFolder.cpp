#include "engine/save/SaveFolder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/log/Log.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::string_view kBackupSuffix = ".bak";
constexpr std::string_view kCorruptMarker = ".corrupt-";

std::string errnoText() {
    return std::strerror(errno);
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Reads the whole file; false on any I/O error (a missing file included). Only for files this
// folder wrote itself (the backup copy); saves coming in go through readSave().
bool readWhole(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    out = std::move(buffer).str();
    return true;
}

// What reading a save file found.
enum class Found {
    Text,        // `text` holds the whole file
    Missing,     // nothing there
    NotASave,    // something that can never be a save: `problem` says what
    Unreadable,  // a file that may be good but could not be read: `problem` says why
};

// Reads a save file whole, as long as it is a regular file of at most `most` bytes. Never
// blocks: a pipe is opened without waiting for its writer and then refused as not a file.
Found readSave(const fs::path& file, std::size_t most, std::string& text, std::string& problem) {
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) {
            // lstat sees it, open does not: a link to nothing.
            struct stat link {};
            if (::lstat(file.c_str(), &link) == 0) {
                problem = "is a link to nothing";
                return Found::NotASave;
            }
            return Found::Missing;
        }
        if (error == ELOOP) {
            problem = "is a link that loops";
            return Found::NotASave;
        }
        if (error == EISDIR) {
            problem = "is a folder";
            return Found::NotASave;
        }
        if (error == ENXIO || error == ENODEV) {  // a socket, a device without its driver
            problem = "is not a regular file";
            return Found::NotASave;
        }
        problem = std::string("cannot be read: ") + std::strerror(error);
        return Found::Unreadable;
    }
    struct stat info {};
    Found found = Found::Text;
    if (::fstat(fd, &info) != 0) {
        problem = std::string("cannot be read: ") + errnoText();
        found = Found::Unreadable;
    } else if (S_ISDIR(info.st_mode)) {
        problem = "is a folder";
        found = Found::NotASave;
    } else if (!S_ISREG(info.st_mode)) {
        problem = "is not a regular file";
        found = Found::NotASave;
    } else if (static_cast<std::uintmax_t>(info.st_size) > most) {
        problem = "is larger than " + std::to_string(most >> 20) + " MB";
        found = Found::NotASave;
    }
    if (found != Found::Text) {
        ::close(fd);
        return found;
    }
    text.clear();
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = std::string("cannot be read: ") + errnoText();
            found = Found::Unreadable;
            break;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > most) {  // it grew while being read
            problem = "is larger than " + std::to_string(most >> 20) + " MB";
            found = Found::NotASave;
            break;
        }
    }
    ::close(fd);
    return found;
}

// Writes `text` to a new file and syncs it, so a later rename publishes complete data only.
bool writeSynced(const fs::path& file, std::string_view text) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t done = ::write(fd, data, left);
        if (done < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        data += done;
        left -= static_cast<std::size_t>(done);
    }
    if (::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return false;
    }
    return ::close(fd) == 0;
}

// Syncs the folder itself so the renames in it survive a power cut, not only a crash.
void syncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Every file of the folder is one JSON object; this is what "good" means for a backup.
bool isJsonObject(std::string_view text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || text[first] != '{') return false;
    return nlohmann::json::accept(text);
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

SaveFolder::SaveFolder(fs::path dir) : dir_(std::move(dir)) {}

bool SaveFolder::isPlainName(std::string_view name) {
    if (name.empty() || name == ".") return false;
    if (name.find("..") != std::string_view::npos) return false;
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    // Our own companions must never be addressable as files of their own, or a save called
    // "X.bak" would overwrite the backup of "X".
    if (endsWith(name, kTempSuffix) || endsWith(name, kBackupSuffix)) return false;
    if (name.find(kCorruptMarker) != std::string_view::npos) return false;
    return true;
}

bool SaveFolder::exists(std::string_view name) const {
    if (!isPlainName(name)) return false;
    struct stat info {};
    return ::lstat((dir_ / std::string(name)).c_str(), &info) == 0;
}

bool SaveFolder::write(std::string_view name, std::string_view text) {
    if (!isPlainName(name)) {
        log().error("save: refused to write \"{}\": not a plain file name", name);
        return false;
    }
    std::error_code error;
    fs::create_directories(dir_, error);
    if (error) {
        log().error("save: cannot create folder {}: {}", dir_.string(), error.message());
        return false;
    }
    std::string file(name);
    if (!writeTemporaryAndRename(file, text)) return false;
    knownGood_.insert(file);
    return true;
}

bool SaveFolder::writeTemporaryAndRename(const std::string& name, std::string_view text) {
    fs::path target = dir_ / name;
    fs::path temp = dir_ / (name + std::string(kTempSuffix));
    if (!writeSynced(temp, text)) {
        log().error("save: cannot write {}: {}", temp.string(), errnoText());
        ::unlink(temp.c_str());
        return false;
    }
    keepBackupOf(name);
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        log().error("save: cannot replace {}: {}", target.string(), errnoText());
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(dir_);
    return true;
}

void SaveFolder::keepBackupOf(const std::string& name) {
    fs::path target = dir_ / name;
    std::error_code error;
    if (!fs::is_regular_file(target, error)) return;

    if (!knownGood_.contains(name)) {
        // A copy we never read or wrote may be garbage; it must not push out a good backup.
        std::string current;
        std::string problem;
        if (readSave(target, kMostBytes, current, problem) != Found::Text ||
            !isJsonObject(current)) {
            setAside(name, "was not written by this game");
            return;
        }
    }

    // The backup is swapped in by a rename too, so a crash never leaves a half-copied one.
    fs::path backup = dir_ / (name + std::string(kBackupSuffix));
    fs::path backupTemp = dir_ / (name + std::string(kBackupSuffix) + std::string(kTempSuffix));
    ::unlink(backupTemp.c_str());
    bool staged = ::link(target.c_str(), backupTemp.c_str()) == 0;
    if (!staged) {
        // Some file systems have no hard links; a synced copy does the same job.
        std::string current;
        staged = readWhole(target, current) && writeSynced(backupTemp, current);
    }
    if (!staged || ::rename(backupTemp.c_str(), backup.c_str()) != 0) {
        log().warn("save: could not keep a backup of {}: {}", target.string(), errnoText());
        ::unlink(backupTemp.c_str());
    }
}

fs::path SaveFolder::setAside(const std::string& name, std::string_view problem) {
    fs::path target = dir_ / name;
    std::string base = name + std::string(kCorruptMarker) + timeStamp();
    fs::path aside = dir_ / base;
    std::error_code error;
    for (int n = 2; fs::symlink_status(aside, error).type() != fs::file_type::not_found; ++n)
        aside = dir_ / (base + "-" + std::to_string(n));
    if (::rename(target.c_str(), aside.c_str()) != 0) {
        log().error("save: cannot set aside {} ({}): {}", target.string(), problem, errnoText());
        return {};
    }
    log().error("save: {} {}; kept it as {}", target.string(), problem, aside.string());
    return aside;
}

void SaveFolder::record(std::string_view name, std::string problem, const fs::path& keptAs,
                        Incident::Outcome outcome) {
    incidents_.push_back(
        {std::string(name), std::move(problem), keptAs.filename().string(), outcome});
}

SaveFolder::ReadStatus SaveFolder::read(std::string_view name, const Parser& parse) {
    if (!isPlainName(name)) {
        log().error("save: refused to read \"{}\": not a plain file name", name);
        return ReadStatus::Failed;
    }
    std::string file(name);
    fs::path target = dir_ / file;

    std::string text;
    std::string problem;
    // A missing file is simply not there: even with a backup lying about, a deleted file
    // must stay deleted.
    const Found found = readSave(target, kMostBytes, text, problem);
    if (found == Found::Missing) return ReadStatus::Missing;
    if (found == Found::Text) {
        if (parse(text)) {
            knownGood_.insert(file);
            return ReadStatus::Loaded;
        }
        problem = "does not read as a save";
    }

    // The backup is read before anything is moved: a file that cannot be read is only set
    // aside when something good takes its place.
    fs::path backup = dir_ / (file + std::string(kBackupSuffix));
    std::string backupText;
    std::string backupProblem;
    const bool backupReads =
        readSave(backup, kMostBytes, backupText, backupProblem) == Found::Text && parse(backupText);
    if (found == Found::Unreadable && !backupReads) {
        log().error("save: {} {}, and it has no usable backup; it is left as it is",
                    target.string(), problem);
        record(file, problem, {}, Incident::Outcome::Held);
        return ReadStatus::Unreadable;
    }

    const Incident::Outcome outcome =
        backupReads ? Incident::Outcome::Restored : Incident::Outcome::Reset;
    const ReadStatus status = backupReads ? ReadStatus::Restored : ReadStatus::Corrupt;
    std::optional<std::string> takesItsPlace;
    if (backupReads) takesItsPlace = std::move(backupText);

    if (collecting_) {
        // Nothing moves yet: the disk is put right once the reader knows it may change it.
        log().error("save: {} {}; {} (the disk is put right once every file is read)",
                    target.string(), problem,
                    backupReads ? "its backup is used"
                                : "it has no usable backup, so its part starts empty");
        auto pending = std::find_if(repairs_.begin(), repairs_.end(),
                                    [&file](const Repair& repair) { return repair.file == file; });
        if (pending != repairs_.end()) {  // read again before its repair: one repair, one report
            pending->problem = problem;
            pending->backupText = std::move(takesItsPlace);
            incidents_[pending->incident].problem = problem;
            incidents_[pending->incident].outcome = outcome;
            return status;
        }
        record(file, problem, {}, outcome);
        repairs_.push_back({file, problem, std::move(takesItsPlace), incidents_.size() - 1});
        return status;
    }
    record(file, problem, {}, outcome);
    if (!repair({file, problem, std::move(takesItsPlace), incidents_.size() - 1}))
        return ReadStatus::Unreadable;
    return status;
}

bool SaveFolder::repair(const Repair& repair) {
    Incident& incident = incidents_[repair.incident];
    const fs::path aside = setAside(repair.file, repair.problem);
    if (aside.empty()) {
        incident.outcome = Incident::Outcome::Held;
        return false;
    }
    incident.keptAs = aside.filename().string();
    knownGood_.erase(repair.file);
    const fs::path target = dir_ / repair.file;
    if (repair.backupText) {
        // Put the backup back in place so the disk agrees with what the game now holds.
        if (writeTemporaryAndRename(repair.file, *repair.backupText))
            knownGood_.insert(repair.file);
        log().warn("save: {} restored from its backup", target.string());
    } else {
        log().error("save: {} has no usable backup; starting from empty defaults", target.string());
    }
    return true;
}

std::vector<std::string> SaveFolder::applyRepairs() {
    collecting_ = false;
    std::vector<std::string> held;
    for (const Repair& pending : repairs_) {
        if (!repair(pending)) held.push_back(pending.file);
    }
    repairs_.clear();
    return held;
}

void SaveFolder::dropRepairs() {
    repairs_.clear();
}

bool SaveFolder::remove(std::string_view name) {
    if (!isPlainName(name)) {
        log().error("save: refused to delete \"{}\": not a plain file name", name);
        return false;
    }
    std::string file(name);
    bool ok = true;
    for (const fs::path& path : {dir_ / file, dir_ / (file + std::string(kBackupSuffix))}) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            log().error("save: cannot delete {}: {}", path.string(), errnoText());
            ok = false;
        }
    }
    knownGood_.erase(file);
    if (ok) syncFolder(dir_);
    return ok;
}

}  // namespace engine
