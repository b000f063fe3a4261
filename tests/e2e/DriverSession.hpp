#pragma once

// The built mub-driver played one command at a time, as a bot plays it: each send() writes a
// line to the driver's standard input and waits for its one-line answer, so a test can look
// at the page and decide its next move. Usage:
//   DriverSession game({"--save-dir", dir.string()});
//   json page = game.send("page");
//   game.send("tap-creature " + page["creatures"][0]["instance"].get<std::string>());
// The driver is told to quit (saving) when the session ends, and waited for.

#include <sys/types.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace mubtest {

class DriverSession {
  public:
    // Starts the driver with `args` (no --script: commands come from send()).
    explicit DriverSession(const std::vector<std::string>& args);
    // Starts the driver binary `driver` (another build's) with `args`.
    DriverSession(const std::filesystem::path& driver, const std::vector<std::string>& args);
    // Quits the driver when it still runs and waits for it to end.
    ~DriverSession();
    DriverSession(const DriverSession&) = delete;
    DriverSession& operator=(const DriverSession&) = delete;

    // Sends one command line and returns its answer; an answer {"ok":false,"error":...} made
    // here when the driver ended, said something that is not JSON, or took longer than
    // `realSeconds` of real time.
    nlohmann::json send(const std::string& line, double realSeconds = 120.0);
    // As send(), and records a test failure unless the answer is {"ok":true,...}.
    nlohmann::json must(const std::string& line, double realSeconds = 120.0);
    // Sends "quit" and returns the driver's exit status (-1 when it did not exit normally).
    int quit();
    // Stops the driver at once as a crash does (SIGKILL, nothing more reaches the disk) and
    // waits for it to end.
    void killNow();
    // Tells whether the driver has ended (quit, killed, or gone by itself).
    bool ended() const { return ended_; }

    // Every command sent and its answer so far, one "> line" / "< answer" pair each, the
    // longest answers cut short: for failure messages.
    std::string transcript() const;
    // What the driver wrote on standard error so far.
    std::string errors() const;

  private:
    int finish();
    bool readLine(std::string& line, double realSeconds);

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int exitStatus_ = -1;
    bool ended_ = false;
    std::string pending_;
    std::filesystem::path errFile_;
    std::vector<std::string> transcript_;
};

}  // namespace mubtest
