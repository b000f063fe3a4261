#pragma once

// Runs the built mub-driver binary on a script and collects what it said, for end-to-end
// tests. Usage:
//   DriverRun run = runDriver({"--save-dir", dir.string()}, "ready\nstate\nquit\n");
//   EXPECT_EQ(run.exitStatus, 0);
//   EXPECT_TRUE(run.answers.at(1)["ok"]);

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace mubtest {

struct DriverRun {
    // The exit status, or -1 when the driver did not exit normally (a crash, a signal).
    int exitStatus = -1;
    // Standard output, one JSON answer a line, in order.
    std::vector<nlohmann::json> answers;
    // Lines of standard output that were not JSON (there should be none).
    std::vector<std::string> strayLines;
    std::string out;
    std::string err;
};

// Returns the driver binary: $MUB_BIN_DIR/apps/mub-driver/mub-driver.
std::filesystem::path driverBinary();

// Runs the driver with `args` and `script` (written to a file and passed with --script unless
// `script` is empty) and waits for it to end.
DriverRun runDriver(const std::vector<std::string>& args, const std::string& script);
// One driver run to make: its arguments and its script.
struct DriverScript {
    std::vector<std::string> args;
    std::string script;
};
// Runs every script in a driver of its own, all side by side, and returns their runs in the
// same order: cases that need no other's outcome take the time of the longest, not the sum.
std::vector<DriverRun> runDrivers(const std::vector<DriverScript>& scripts);

}  // namespace mubtest
