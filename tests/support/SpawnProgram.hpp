#pragma once

// Starts a built program as a child of this process, for the tests and benchmarks that play a
// whole binary: the child gets this process's environment and the descriptors the caller's
// file actions set up (pipes, files, /dev/null). Header only, so the benchmarks use it without
// linking the test library.
// Usage: pid_t pid; if (mubtest::spawnProgram({binary, "--log", "off"}, actions, pid) != 0) ...

#include <spawn.h>
#include <sys/types.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace mubtest {

// Starts `argv[0]` with `argv`; returns 0 with the child's id in `pid`, or the error number of
// the failure (EINVAL for an empty `argv`) with `pid` set to -1.
inline int spawnProgram(std::vector<std::string> argv, const posix_spawn_file_actions_t& actions,
                        pid_t& pid) {
    pid = -1;
    if (argv.empty()) return EINVAL;
    std::vector<char*> raw;
    raw.reserve(argv.size() + 1);
    for (std::string& arg : argv)
        raw.push_back(arg.data());
    raw.push_back(nullptr);
    const int spawned = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    if (spawned != 0) pid = -1;
    return spawned;
}

}  // namespace mubtest
