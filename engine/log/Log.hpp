#pragma once

// The engine's log: one named spdlog logger that every layer writes its few debug lines to.
// Tests and the driver may silence it or send it to a file; nothing here ever throws.

#include <spdlog/spdlog.h>

namespace engine {

// Returns the shared logger "mub", creating it (coloured, to standard error) on first use.
spdlog::logger& log();

// Sets the lowest level that is written; "off" silences the log.
void setLogLevel(spdlog::level::level_enum level);

}  // namespace engine
