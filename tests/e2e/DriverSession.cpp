/*
 * Runs a child process over two pipes and keeps a log of the talk with it. The constructor starts
 * the child and keeps one end of each pipe; send() writes a line and takes the next line that
 * readLine() cuts from the output. quit(), killNow(), the destructor and a failed write all end in
 * finish(), which closes the pipes and collects the exit status. Descriptors and the process id
 * are -1 when not held, so finish() may run more than once.
 */
#include "DriverSession.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

#include "DriverProcess.hpp"
#include "support/SpawnProgram.hpp"

namespace mubtest {

namespace {

using nlohmann::json;

// Has the shape of a refusal, so a test reads "ok" and "error" the same way for both.
json failure(const std::string& why) {
    return json{{"ok", false}, {"error", why}};
}

// The mark comes on top of `most`: a text cut at 1500 ends up 1508 characters long.
std::string shortened(const std::string& text, std::size_t most) {
    return text.size() <= most ? text : text.substr(0, most) + "...(cut)";
}

}  // namespace

DriverSession::DriverSession(const std::vector<std::string>& args)
    : DriverSession(driverBinary(), args) {}

DriverSession::DriverSession(const std::filesystem::path& driver,
                             const std::vector<std::string>& args) {
    // A driver that has ended must not end the test with it: a line written to it then fails
    // with EPIPE, which send() reports, instead of raising SIGPIPE.
    static const bool pipesIgnored = [] { return ::signal(SIGPIPE, SIG_IGN) != SIG_ERR; }();
    (void)pipesIgnored;
    // With the process id, this keeps error files apart between sessions of one test program and
    // between programs running side by side.
    static std::atomic<int> counter{0};
    errFile_ =
        std::filesystem::temp_directory_path() / ("mub-e2e-session-" + std::to_string(::getpid()) +
                                                  "-" + std::to_string(counter++) + ".err");
    int toChild[2];
    int fromChild[2];
    // Close-on-exec keeps these ends out of other children; one holding a copy of the write end
    // would keep the driver from seeing the end of its input. On failure in_ stays -1, which
    // send() answers with an error.
    if (::pipe2(toChild, O_CLOEXEC) != 0) return;
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return;
    }
    std::vector<std::string> argv{driver.string()};
    argv.insert(argv.end(), args.begin(), args.end());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    // A file needs no reader, while an unread pipe could fill up and block the driver.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int spawned = spawnProgram(argv, actions, pid_);
    // The child's ends are closed here too: while this process held fromChild[1], read() would
    // never report the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (spawned != 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        pid_ = -1;
        ended_ = true;
        transcript_.push_back("cannot start " + argv[0] + ": " +
                              std::generic_category().message(spawned));
        return;
    }
    in_ = toChild[1];
    out_ = fromChild[0];
}

DriverSession::~DriverSession() {
    if (!ended_) quit();
    finish();
    std::error_code ignored;
    std::filesystem::remove(errFile_, ignored);
}

bool DriverSession::readLine(std::string& line, double realSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(realSeconds);
    for (;;) {
        // Looked for before the clock, so a line already received is returned even when the time
        // is up. Bytes after it wait for the next call: "a\nb" gives "a" and leaves "b".
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd wait{out_, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char buffer[65536];
        const ssize_t got = ::read(out_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // Zero bytes means the output was closed; an unfinished last line is not returned.
        if (got <= 0) return false;
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
}

json DriverSession::send(const std::string& line, double realSeconds) {
    transcript_.push_back("> " + line);
    if (ended_ || in_ < 0) {
        transcript_.push_back("< (the driver has ended)");
        return failure("the driver has ended");
    }
    const std::string text = line + "\n";
    std::size_t written = 0;
    // A pipe may take only part of a long line, so writing goes on from where it stopped.
    while (written < text.size()) {
        const ssize_t n = ::write(in_, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            transcript_.push_back("< (cannot write to the driver)");
            finish();
            return failure("cannot write to the driver");
        }
        written += static_cast<std::size_t>(n);
    }
    std::string answerLine;
    if (!readLine(answerLine, realSeconds)) {
        transcript_.push_back("< (no answer)");
        return failure("no answer from the driver");
    }
    transcript_.push_back("< " + shortened(answerLine, 1500));
    // With exceptions off, bad text gives a discarded value instead of a throw.
    json answer = json::parse(answerLine, nullptr, false);
    if (answer.is_discarded()) return failure("not JSON: " + answerLine);
    return answer;
}

json DriverSession::must(const std::string& line, double realSeconds) {
    json answer = send(line, realSeconds);
    EXPECT_TRUE(answer.value("ok", false)) << line << " -> " << answer.dump();
    return answer;
}

int DriverSession::quit() {
    if (!ended_) {
        send("quit");
    }
    return finish();
}

void DriverSession::killNow() {
    // The guard matters: kill() with -1 would signal every process this user may signal.
    if (pid_ > 0) ::kill(pid_, SIGKILL);
    transcript_.push_back("(killed)");
    finish();
}

// Input is closed first, as its end tells the driver to quit; output stays open until the wait is
// over, so last writes don't hit a closed pipe. The wait is 600 steps of 0.1 s, about a minute.
int DriverSession::finish() {
    if (in_ >= 0) {
        ::close(in_);
        in_ = -1;
    }
    if (pid_ > 0) {
        int status = 0;
        // The driver quits at the end of its input; one that hangs is ended after a while.
        for (int i = 0; i < 600; ++i) {
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) break;
            if (done < 0 && errno != EINTR) break;
            ::usleep(100000);
            if (i == 599) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
            }
        }
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // A later call skips the wait and returns the stored status.
        pid_ = -1;
    }
    if (out_ >= 0) {
        ::close(out_);
        out_ = -1;
    }
    ended_ = true;
    return exitStatus_;
}

std::string DriverSession::transcript() const {
    // With 75 entries, first is 15 and entries 15 to 74 are shown.
    std::ostringstream text;
    // The last commands tell most about a failure; a long game keeps its tail.
    const std::size_t first = transcript_.size() > 60 ? transcript_.size() - 60 : 0;
    if (first > 0) text << "...(" << first << " lines before)\n";
    for (std::size_t i = first; i < transcript_.size(); ++i)
        text << transcript_[i] << '\n';
    text << "stderr:\n" << shortened(errors(), 3000);
    return text.str();
}

std::string DriverSession::errors() const {
    std::ifstream in(errFile_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace mubtest
