#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Where the saves live: the folder given on the command line, else $XDG_DATA_HOME/mub, else
// ~/.local/share/mub. Nothing is created here; the store makes the folder on its first write.

// Resolves the save folder from the given values: `commandLine` (empty when not given),
// `xdgDataHome` and `home` (null or empty when unset). A relative $XDG_DATA_HOME is ignored,
// as the base-directory rules ask. Returns "mub-saves" (in the working folder) when even the
// home is unknown.
std::filesystem::path resolveSaveDir(std::string_view commandLine, const char* xdgDataHome,
                                     const char* home);

// Resolves the save folder for this process, reading the environment (and the password
// database when $HOME is unset).
std::filesystem::path resolveSaveDir(std::string_view commandLine = {});

}  // namespace engine
