/*
 * Runs a program as a child process and turns its standard output into parsed answers. A run gets
 * a scratch folder for its script and both output streams, waits for the child to end, then reads
 * the files back and sorts the output line by line into JSON and strays. Batches put each run on a
 * thread of its own, so runs share nothing but the counter that names their folders.
 */
#include "DriverProcess.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "support/SpawnProgram.hpp"

namespace mubtest {

namespace {

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::filesystem::path driverBinary() {
    // An empty MUB_BIN_DIR counts as unset and falls back to the compiled-in folder.
    const char* dir = std::getenv("MUB_BIN_DIR");
    const std::filesystem::path bin = dir != nullptr && *dir != '\0' ? dir : MUB_TEST_BIN_DIR;
    return bin / "apps" / "mub-driver" / "mub-driver";
}

DriverRun runDriver(const std::vector<std::string>& args, const std::string& script) {
    // Atomic because runDrivers calls this from several threads; process 4242 gets mub-e2e-4242-0,
    // then mub-e2e-4242-1.
    static std::atomic<int> counter{0};
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() /
        ("mub-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(work);
    const std::filesystem::path scriptFile = work / "script.txt";
    const std::filesystem::path outFile = work / "out.txt";
    const std::filesystem::path errFile = work / "err.txt";

    std::vector<std::string> argv{driverBinary().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    if (!script.empty()) {
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before the child starts.
        std::ofstream(scriptFile, std::ios::binary) << script;
        argv.push_back("--script");
        argv.push_back(scriptFile.string());
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Files, unlike pipes, cannot fill up and block the child while the parent only waits.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = spawnProgram(argv, actions, pid);
    posix_spawn_file_actions_destroy(&actions);

    DriverRun run;
    if (spawned != 0) {
        run.err = "cannot start " + argv[0] + ": " + std::generic_category().message(spawned);
    } else {
        int status = 0;
        // A signal can interrupt the wait, which is then simply repeated.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
        run.out = readAll(outFile);
        run.err = readAll(errFile);
    }

    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        // With exceptions off, a bad line, even an empty one, comes back as a discarded value.
        nlohmann::json answer = nlohmann::json::parse(line, nullptr, false);
        if (answer.is_discarded()) {
            run.strayLines.push_back(line);
        } else {
            run.answers.push_back(std::move(answer));
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    return run;
}

std::vector<DriverRun> runDrivers(const std::vector<DriverScript>& scripts) {
    // Sized up front so each thread writes only its own slot, without a lock.
    std::vector<DriverRun> runs(scripts.size());
    std::vector<std::thread> threads;
    threads.reserve(scripts.size());
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        threads.emplace_back(
            [&runs, &scripts, i] { runs[i] = runDriver(scripts[i].args, scripts[i].script); });
    }
    for (std::thread& thread : threads)
        thread.join();
    return runs;
}

}  // namespace mubtest
