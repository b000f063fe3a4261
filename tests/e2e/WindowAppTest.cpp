// End-to-end: the window app itself, started as a player starts it, on a virtual display when
// the machine has one to offer, and without any display.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/net/ServerProcess.hpp"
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

// Returns a loose setting of the save folder's "MubMiscInfo.es" as it is on disk (null when
// the file or the key is not there, or the file is being replaced).
nlohmann::json savedSetting(const fs::path& folder, const std::string& key) {
    std::ifstream in(folder / "MubMiscInfo.es");
    const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
    return file.is_object() && file.contains(key) ? file[key] : nlohmann::json();
}

double systemSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A laptop asleep or a debugger stop: the process stands still for seconds. The frame after
// it moves the animations a quarter second, but the timers must count the whole time, so the
// last time seen, saved from the timers' clock, stays with the real time.
TEST(WindowApp, TimersCountTheTimeItsProcessWasStopped) {
    if (runShell("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is not installed";
    ServerProcess timed(ServerProcess::binary("apps/mub-timed/mub-timed"), {"--port", "0"});
    mubtest::TempDir saves;
    const fs::path pidFile = saves.path() / "app.pid";
    const std::string script = kQuietEnv + "xvfb-run -a sh -c 'echo $$ > " + pidFile.string() +
                               "; exec " + appBinary().string() + " --save-dir " +
                               saves.path().string() + " --seed 7 --nettime-url " + timed.url("") +
                               "' >/dev/null 2>&1";
    pid_t shell = -1;
    const char* argv[] = {"sh", "-c", script.c_str(), nullptr};
    ASSERT_EQ(::posix_spawnp(&shell, "sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);

    // Up once the clock rests on the net time and the last time seen is on disk.
    const auto begin = std::chrono::steady_clock::now();
    while (!savedSetting(saves.path(), "LastTimeGame").is_object() &&
           std::chrono::steady_clock::now() - begin < std::chrono::seconds(90))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pid_t app = 0;
    std::ifstream(pidFile) >> app;
    const bool up = app > 0 && savedSetting(saves.path(), "LastTimeGame").is_object();
    if (up) {
        ::kill(app, SIGSTOP);
        std::this_thread::sleep_for(std::chrono::seconds(6));
        ::kill(app, SIGCONT);
        std::this_thread::sleep_for(std::chrono::seconds(2));
    }
    const double closedAt = systemSeconds();
    if (app > 0) ::kill(app, SIGTERM);  // the window closes: the game saves
    int status = 0;
    ::waitpid(shell, &status, 0);
    ASSERT_TRUE(up) << "the window app never had the net time";

    const nlohmann::json lastSeen = savedSetting(saves.path(), "LastTimeGame");
    ASSERT_TRUE(lastSeen.is_object()) << lastSeen;
    // Saved once a second from a net time in whole seconds: at most about two behind.
    EXPECT_GT(lastSeen["time"].get<double>(), closedAt - 3.5)
        << "the six seconds the process stood still were not counted";
}

// ./mub play: the window and the game's own time server side by side, the game finding it
// with no option given, and the server gone when the game has closed.
TEST(WindowApp, PlaysBesideItsOwnTimeServerAndStopsItWithTheGame) {
    if (runShell("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is not installed";
    mubtest::TempDir saves;
    const fs::path bin = appBinary().parent_path().parent_path();
    const Outcome run =
        runShell(kQuietEnv + "xvfb-run -a " + MUB_SOURCE_DIR + "/tools/play-with-clock.sh " +
                 (bin / "mub-timed" / "mub-timed").string() + " " + appBinary().string() +
                 " --save-dir " + saves.path().string() + " --seed 7 --quit-after-frames 400");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string said = "the game clock is at http://127.0.0.1:";
    const std::size_t at = run.output.find(said);
    ASSERT_NE(at, std::string::npos) << run.output;
    const int port = std::atoi(run.output.c_str() + at + said.size());

    // The last time seen is only ever saved from the net time.
    EXPECT_TRUE(savedSetting(saves.path(), "LastTimeGame").is_object()) << run.output;
    EXPECT_NE(
        runShell("timeout 2 bash -c 'exec 3<>/dev/tcp/127.0.0.1/" + std::to_string(port) + "'")
            .status,
        0)
        << "the time server outlived the game";
}

}  // namespace
