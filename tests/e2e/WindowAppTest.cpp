// End-to-end: the window app itself, started as a player starts it, on a virtual display when
// the machine has one to offer, and without any display.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

fs::path appBinary() {
    const char* dir = std::getenv("MUB_BIN_DIR");
    return fs::path(dir ? dir : ".") / "apps" / "mub" / "mub";
}

struct Outcome {
    int status = -1;
    std::string output;
};

// Runs `command` through the shell, standard error joined to standard output.
Outcome runShell(const std::string& command) {
    Outcome outcome;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return outcome;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        outcome.output += buffer;
    const int raw = ::pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

// SDL's system libraries keep a few bytes to the end of the process; the leak checker of the
// sanitizer build would turn them into a failed exit status that is none of the game's doing.
const std::string kQuietEnv = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy ";

TEST(WindowApp, WithoutADisplayItSaysSoAndPointsToTheDriver) {
    mubtest::TempDir saves;
    const Outcome run = runShell("env -u DISPLAY -u WAYLAND_DISPLAY " + kQuietEnv +
                                 appBinary().string() + " --save-dir " + saves.path().string());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("./mub driver"), std::string::npos) << run.output;
}

TEST(WindowApp, RunsOnAVirtualDisplayAndSavesWhenClosed) {
    if (runShell("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is not installed";
    mubtest::TempDir saves;
    const fs::path shot = saves.path() / "window.png";
    // Enough frames for the loading screen to read every preloaded picture on a slow
    // sanitizer build, so the window closes on a running game that has something to save.
    const Outcome run = runShell(kQuietEnv + "xvfb-run -a " + appBinary().string() +
                                 " --save-dir " + saves.path().string() +
                                 " --seed 7 --quit-after-frames 240 --screenshot " + shot.string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(saves.path() / "Inventory.es")) << "closing the window saved nothing";
    EXPECT_GT(fs::file_size(shot), 1000u);
}

}  // namespace
