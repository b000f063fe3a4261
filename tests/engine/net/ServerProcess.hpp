#pragma once

// Runs one of our own server binaries as a child process and learns its port from the first
// line it prints ("listening on HOST:PORT"). Stopped with SIGTERM when it goes out of scope.
// Usage: ServerProcess timed(ServerProcess::binary("apps/mub-timed/mub-timed"), {"--port", "0"});
//        client.get(timed.url("/gettime/gettime"), ...);

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

class ServerProcess {
  public:
    // Returns the path of a built binary below the build folder the test runner names.
    static std::string binary(const std::string& relative) {
        const char* dir = std::getenv("MUB_BIN_DIR");
        return (std::filesystem::path(dir && *dir ? dir : MUB_TEST_BIN_DIR) / relative).string();
    }

    // Starts `program` with `args`; throws when it does not announce itself within 10 s.
    ServerProcess(const std::string& program, std::vector<std::string> args) {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned != 0) {
            ::close(out[0]);
            throw std::runtime_error("cannot start " + program);
        }
        out_ = out[0];
        firstLine_ = readLine(std::chrono::seconds(10));
        auto colon = firstLine_.rfind(':');
        if (firstLine_.rfind("listening on ", 0) != 0 || colon == std::string::npos) {
            stop();
            throw std::runtime_error(program + " said \"" + firstLine_ + "\"");
        }
        host_ = firstLine_.substr(13, colon - 13);
        port_ = std::stoi(firstLine_.substr(colon + 1));
    }
    ~ServerProcess() { stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    const std::string& firstLine() const { return firstLine_; }
    std::string url(const std::string& path) const {
        return "http://" + host_ + ":" + std::to_string(port_) + path;
    }

    // Sends `signal` and waits for the exit; returns the exit status as waitpid gives it.
    int stop(int signal = SIGTERM) {
        if (pid_ <= 0) return status_;
        ::kill(pid_, signal);
        ::waitpid(pid_, &status_, 0);
        pid_ = -1;
        if (out_ >= 0) ::close(out_);
        out_ = -1;
        return status_;
    }

  private:
    std::string readLine(std::chrono::milliseconds limit) {
        std::string line;
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            pollfd ready{out_, POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0) continue;
            char c;
            if (::read(out_, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return line;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int status_ = 0;
    int port_ = 0;
    std::string host_;
    std::string firstLine_;
};
