// Start-up as a player waits for it: the whole driver process, from being started to its answer
// that "Main" is ready (catalogue read and checked, saves loaded, scene built, net time
// settled), headless, on a new save folder each time. The reference is starting and reaping a
// process that does nothing, measured in the same run, the floor any start pays.
// Also one save with all five save files dirty, in process, on a game that has played a minute.
//
// Run:  bench_StartupBench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// The driver binary is looked up beside this one ($MUB_BIN_DIR/apps/mub-driver/mub-driver when
// that is set).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "BenchBinaries.hpp"
#include "core/GameManager.hpp"
#include "core/ReadinessCounters.hpp"
#include "core/SaveRouting.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/WallClock.hpp"
#include "scenes/GameStartup.hpp"
#include "support/SpawnProgram.hpp"
#include "support/TempDir.hpp"

using mubtest::TempDir;

namespace {

namespace fs = std::filesystem;

// A started child whose standard output is a pipe.
struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child spawn(std::vector<std::string> argv) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Child child;
    const int spawned = mubtest::spawnProgram(std::move(argv), actions, child.pid);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return {};
    }
    child.out = pipeFds[0];
    return child;
}

// Reads the child's output up to the end of its first line; false when it ends first.
bool readFirstLine(int fd) {
    char c = 0;
    for (;;) {
        const ssize_t got = ::read(fd, &c, 1);
        if (got == 1 && c == '\n') return true;
        if (got == 0) return false;
        if (got < 0 && errno != EINTR) return false;
    }
}

int reap(Child& child) {
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (child.out >= 0) ::close(child.out);
    return status;
}

void BM_ProcessStartReference(benchmark::State& state) {
    for (auto _ : state) {
        Child child = spawn({"/bin/true"});
        if (child.pid < 0) {
            state.SkipWithError("cannot start /bin/true");
            break;
        }
        reap(child);
    }
}

void BM_DriverStartToMainReady(benchmark::State& state) {
    const fs::path driver = benchDriverBinary();
    if (!fs::exists(driver)) {
        state.SkipWithError(("no driver at " + driver.string()).c_str());
        return;
    }
    TempDir scripts;
    const fs::path script = scripts.path() / "ready.txt";
    std::ofstream(script) << "ready\nquit\n";
    for (auto _ : state) {
        state.PauseTiming();
        TempDir saves;
        state.ResumeTiming();
        Child child = spawn({driver.string(), "--script", script.string(), "--save-dir",
                             saves.path().string(), "--log", "off"});
        if (child.pid < 0 || !readFirstLine(child.out)) {
            state.SkipWithError("the driver did not answer");
            if (child.pid >= 0) reap(child);
            break;
        }
        state.PauseTiming();
        reap(child);
        state.ResumeTiming();
    }
}

// A game that has played a minute (eggs on the page, the bank filling, timers running) in
// its own engine, for saves in process.
struct PlayedGame {
    PlayedGame() {
        engine::setLogLevel(spdlog::level::off);
        engine.setWallClock(std::make_unique<engine::ManualWallClock>(1'700'000'000.0));
        Mub::GameStartOptions options;
        options.saveDirectory = saves.path();
        ok = Mub::GameStartup::start(engine, options).empty();
        for (int frame = 0; ok && frame < 60 * 60; ++frame)
            engine.tick(1.0 / 60.0);
        ok = ok && engine.extension<Mub::ReadinessCounters>().ready("Main") &&
             Mub::GameManager::Instance() != nullptr;
    }
    TempDir saves;
    engine::Engine engine;
    bool ok = false;
};

void BM_SaveGameAllFilesDirty(benchmark::State& state) {
    PlayedGame game;
    if (!game.ok) {
        state.SkipWithError("the game did not start");
        return;
    }
    Mub::GameManager& manager = *Mub::GameManager::Instance();
    const char* files[] = {Mub::GameManager::kInventoryFile, Mub::GameManager::kWorldFile,
                           Mub::GameManager::kCreatureInfoFile, Mub::GameManager::kTimeFile,
                           Mub::GameManager::kMiscFile};
    for (auto _ : state) {
        for (const char* file : files)
            Mub::GameManager::markDirty(file);
        manager.SaveGame();
    }
}

BENCHMARK(BM_ProcessStartReference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DriverStartToMainReady)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveGameAllFilesDirty)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
