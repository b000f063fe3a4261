// One hour of game time played on the whole driver process by a scripted player, from a new
// game: every few seconds it looks at the page, hatches the eggs, drags one pair of twins
// together or taps a creature for coins, and closes whatever dialog opened. The figure is the
// real time that hour takes, with the frames and commands it took, how often it dragged twins
// together, the highest kind it reached and the hour's speed-up over real time.
//
// Run:  bench_HourOfPlayBench
// The driver binary is looked up beside this one ($MUB_BIN_DIR/apps/mub-driver/mub-driver when
// that is set). The save folder is in memory where the machine has one.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "BenchBinaries.hpp"
#include "support/SpawnProgram.hpp"
#include "support/TempDir.hpp"

using mubtest::TempDir;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kHour = 3600.0;
// How long the player leaves the game alone between two looks.
constexpr double kLookEverySeconds = 3.0;

// The driver on the other end of two pipes, one command and one answer at a time.
class Driver {
  public:
    Driver(const fs::path& binary, const fs::path& saves) {
        int toChild[2];
        int fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0) return;
        if (::pipe2(fromChild, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        mubtest::spawnProgram({binary.string(), "--save-dir", saves.string(), "--start-time",
                               "1700000000", "--log", "off"},
                              actions, pid_);
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        in_ = toChild[1];
        out_ = fromChild[0];
    }
    ~Driver() {
        if (in_ >= 0) ::close(in_);
        if (pid_ > 0) {
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
        if (out_ >= 0) ::close(out_);
    }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    bool started() const { return pid_ > 0; }
    int commands() const { return commands_; }

    // Sends `line`; returns its answer, or a refusal when the driver is gone.
    json send(const std::string& line) {
        ++commands_;
        const std::string text = line + "\n";
        if (::write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            return json{{"ok", false}, {"error", "the driver is gone"}};
        for (;;) {
            const std::size_t end = pending_.find('\n');
            if (end != std::string::npos) {
                json answer = json::parse(pending_.substr(0, end), nullptr, false);
                pending_.erase(0, end + 1);
                return answer.is_discarded() ? json{{"ok", false}} : answer;
            }
            char buffer[65536];
            const ssize_t got = ::read(out_, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return json{{"ok", false}, {"error", "the driver is gone"}};
            pending_.append(buffer, static_cast<std::size_t>(got));
        }
    }

  private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int commands_ = 0;
    std::string pending_;
};

std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

struct HourResult {
    bool ok = false;
    double realSeconds = 0;
    long long frames = 0;
    int commands = 0;
    int twinDrags = 0;
    int highestKind = 0;
    int hatched = 0;
    std::string coins;
};

// One look at the page and the moves a player makes on it; counts what it did.
void playOneLook(Driver& driver, HourResult& result) {
    const json page = driver.send("page");
    if (!page.value("ok", false)) return;
    std::map<std::string, std::vector<const json*>> byKind;
    const json* anyCreature = nullptr;
    for (const json& c : page["creatures"]) {
        if (!c.value("active", false)) continue;
        // What is being born, or sits under a dialog, waits for the next look.
        if (!c.value("pressable", false)) continue;
        if (c.value("category", "") == "egg") {
            if (driver.send("tap-creature " + c.value("instance", "")).value("ok", false))
                ++result.hatched;
        } else {
            byKind[c.value("kind", "")].push_back(&c);
            anyCreature = &c;
        }
    }
    bool merged = false;
    for (const auto& [kind, twins] : byKind) {
        if (twins.size() < 2) continue;
        const json& onto = *twins[1];
        const std::string line = "drag-creature " + twins[0]->value("instance", "") + " " +
                                 number(onto["page"][0].get<double>() + 60.0) + " " +
                                 number(onto["page"][1].get<double>());
        if (driver.send(line).value("ok", false)) {
            ++result.twinDrags;
            merged = true;
        }
        break;
    }
    if (!merged && anyCreature != nullptr)
        driver.send("tap-creature " + anyCreature->value("instance", ""));
    // Whatever opened is closed with its own close button, as a player taps it away.
    const json open = driver.send("dialogs");
    if (open.value("dialogs", json::array()).empty()) return;
    const json closes = driver.send("find Close");
    for (const json& d : open["dialogs"]) {
        const std::string root = d.value("path", "") + "/";
        for (const json& close : closes.value("objects", json::array())) {
            if (close.value("activeInHierarchy", false) &&
                close.value("path", "").rfind(root, 0) == 0) {
                driver.send("click " + close.value("path", ""));
                break;
            }
        }
    }
}

HourResult playAnHour() {
    HourResult result;
    const fs::path binary = benchDriverBinary();
    if (!fs::exists(binary)) return result;
    const TempDir saves(TempDir::Place::Memory);
    const auto start = std::chrono::steady_clock::now();
    {
        Driver driver(binary, saves.path());
        if (!driver.started()) return result;
        const json ready = driver.send("ready");
        if (!ready.value("ok", false)) return result;
        const double begin = ready.value("now", 0.0);
        double now = begin;
        while (now - begin < kHour) {
            playOneLook(driver, result);
            const json waited = driver.send("wait " + number(kLookEverySeconds));
            if (!waited.value("ok", false)) return result;
            now = waited.value("now", now);
            result.frames = waited.value("frame", 0LL);
        }
        result.coins = driver.send("item Coin").value("quantity", "");
        // The zone's frontier, "MubN": how far an hour of this play gets.
        const json zones = driver.send("zones");
        for (const json& z : zones.value("zones", json::array())) {
            const std::string reached = z.value("curentUnlock", json("")).is_string()
                                            ? z.value("curentUnlock", std::string())
                                            : std::string();
            if (z.value("chosen", false) && reached.rfind("Mub", 0) == 0)
                result.highestKind = std::atoi(reached.c_str() + 3);
        }
        result.commands = driver.commands();
        driver.send("quit");
    }
    result.realSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.ok = true;
    return result;
}

void BM_HourOfPlayByScript(benchmark::State& state) {
    HourResult last;
    for (auto _ : state) {
        last = playAnHour();
        if (!last.ok) {
            state.SkipWithError("the driver did not play the hour");
            return;
        }
    }
    state.counters["frames"] = static_cast<double>(last.frames);
    state.counters["commands"] = last.commands;
    state.counters["twin_drags"] = last.twinDrags;
    state.counters["highest_kind"] = last.highestKind;
    state.counters["hatched"] = last.hatched;
    state.counters["speedup"] = last.realSeconds > 0 ? kHour / last.realSeconds : 0.0;
    state.counters["coins_digits"] = static_cast<double>(last.coins.size());
}

BENCHMARK(BM_HourOfPlayByScript)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
