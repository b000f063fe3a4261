// The window app as a player meets it: the whole `mub` process, from being started to its
// first frame of the splash drawn in its window (the second frame: the first only clears the
// window while the splash scene is put together), and its quitting, on a virtual display (one Xvfb
// server for the whole run, so the display server's own start is not counted), on a new save folder
// each time. The reference is starting and reaping a process that does nothing, in the same run.
// Also one frame of the loading screen drawn offscreen, in process.
//
// Skipped with a message when Xvfb is not installed (Debian package xvfb). The app binary is
// looked up beside this one ($MUB_BIN_DIR/apps/mub/mub when that is set).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "BenchBinaries.hpp"
#include "core/SceneManager.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/OffscreenRenderer.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/UiSystem.hpp"
#include "scenes/GameStartup.hpp"
#include "scenes/SplashSceneBuilder.hpp"
#include "support/SpawnProgram.hpp"

namespace {

namespace fs = std::filesystem;

fs::path findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= rest.size()) {
        const std::size_t end = std::min(rest.find(':', start), rest.size());
        const fs::path candidate = fs::path(rest.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

pid_t spawnQuiet(std::vector<std::string> argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = mubtest::spawnProgram(std::move(argv), actions, pid);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

int reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// One virtual display for the run, stopped when the benchmark ends.
class VirtualDisplay {
  public:
    VirtualDisplay() {
        const fs::path server = findOnPath("Xvfb");
        if (server.empty()) return;
        for (int n = 90 + static_cast<int>(::getpid() % 100); n < 300; ++n) {
            const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(n);
            std::error_code error;
            if (fs::exists(socket, error) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            pid_ = spawnQuiet({server.string(), ":" + std::to_string(n), "-screen", "0",
                               "1280x1024x24", "-nolisten", "tcp"});
            if (pid_ < 0) return;
            for (int i = 0; i < 100 && !fs::exists(socket, error); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (fs::exists(socket, error)) display_ = ":" + std::to_string(n);
            return;
        }
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            reap(pid_);
        }
    }
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

void BM_ProcessStartReference(benchmark::State& state) {
    for (auto _ : state) {
        const pid_t pid = spawnQuiet({"/bin/true"});
        if (pid < 0) {
            state.SkipWithError("cannot start /bin/true");
            break;
        }
        reap(pid);
    }
}

void BM_WindowAppToFirstFrame(benchmark::State& state) {
    static VirtualDisplay display;
    if (display.display().empty()) {
        state.SkipWithError("Xvfb is not installed (Debian package xvfb): no display to time");
        return;
    }
    const fs::path app = benchBinDir() / "apps" / "mub" / "mub";
    if (::access(app.c_str(), X_OK) != 0) {
        state.SkipWithError(("the window app is not built: " + app.string()).c_str());
        return;
    }
    ::setenv("DISPLAY", display.display().c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path saves =
        fs::temp_directory_path() / ("mub-bench-window-" + std::to_string(::getpid()));
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code error;
        fs::remove_all(saves, error);
        fs::create_directories(saves, error);
        state.ResumeTiming();
        const pid_t pid = spawnQuiet({app.string(), "--save-dir", saves.string(), "--seed", "1",
                                      "--quit-after-frames", "2"});
        if (pid < 0 || reap(pid) != 0) {
            ok = false;
            break;
        }
    }
    std::error_code error;
    fs::remove_all(saves, error);
    if (!ok) state.SkipWithError("the window app did not start and quit cleanly");
}

void BM_LoadingScreenFrameOffscreen(benchmark::State& state) {
    engine::log().set_level(spdlog::level::warn);
    engine::Engine engine;
    auto& assets = engine.extension<engine::AssetSystem>();
    assets.setDeterministic(true);
    assets.useContentFolder(MUB_CONTENT_DIR);
    assets.setRoot("generated", benchBinDir() / "generated");
    Mub::GameStartup::registerAssetKinds(engine);
    engine::OffscreenRenderer renderer;
    renderer.setAssets(&assets);
    engine::UiSystem::of(engine).setRenderer(&renderer);
    Mub::SceneManager* manager = Mub::SplashSceneBuilder::buildSceneManager(engine.activeScene());
    engine.tick(1.0 / 60.0);
    manager->fadeLayout->setAlpha(1.0f);
    float fill = 0.0f;
    for (auto _ : state) {
        // The bar moves every frame while loading, as it does for real.
        fill = fill >= 1.0f ? 0.0f : fill + 0.01f;
        manager->process->setFillAmount(fill);
        engine.tick(1.0 / 60.0);
    }
    engine::UiSystem::of(engine).setRenderer(nullptr);
    renderer.setAssets(nullptr);
}

}  // namespace

BENCHMARK(BM_ProcessStartReference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowAppToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_LoadingScreenFrameOffscreen)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
