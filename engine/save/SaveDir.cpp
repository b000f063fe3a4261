/*
 * Picks the save folder from candidates in a fixed order; the one-argument form gathers the
 * environment values and hands them to the other, which reads no process state itself.
 */
#include "engine/save/SaveDir.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

fs::path resolveSaveDir(std::string_view commandLine, const char* xdgDataHome, const char* home) {
    if (!commandLine.empty()) return fs::path(commandLine);
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute()) {
        return fs::path(xdgDataHome) / "mub";
    }
    if (home && *home) return fs::path(home) / ".local" / "share" / "mub";
    return fs::path("mub-saves");
}

fs::path resolveSaveDir(std::string_view commandLine) {
    const char* home = std::getenv("HOME");
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if ((!home || !*home) &&
        getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        // The name points into `buffer`, which therefore has to live until the call below returns.
        home = found->pw_dir;
    }
    return resolveSaveDir(commandLine, std::getenv("XDG_DATA_HOME"), home);
}

}  // namespace engine
