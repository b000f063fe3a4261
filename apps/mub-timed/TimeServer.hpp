#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class GuardedHttpServer;

// The game's services server: answers POST /gettime/gettime with the current time as
// {"data":{"timestamp":<whole seconds since 1970 UTC>}}, and, when given a configuration file,
// GET /config with the remote configuration it holds (a JSON object of key -> text, read anew
// at every request so it can be edited while the server runs; a file that no longer reads as
// such an object answers 500). Every other path is a 404.
//
// Owns the HTTP server, which no client can jam (see GuardedHttpServer: whole requests within
// a deadline, small bodies, no idle connections kept). Contract: bind() once, then run()
// blocks until stop() is called from any thread. The clock is injectable so tests and QA can
// pin or shift the time.
class TimeServer {
  public:
    // Returns seconds since 1970-01-01 UTC.
    using Clock = std::function<std::int64_t()>;

    // Makes a server answering with `clock` (the system clock when empty).
    explicit TimeServer(Clock clock = {});
    ~TimeServer();
    TimeServer(const TimeServer&) = delete;
    TimeServer& operator=(const TimeServer&) = delete;

    // Binds `host`:`port` (0 picks a free port); returns the bound port, or -1 on failure.
    int bind(const std::string& host, int port);
    // Serves until stop(); returns false when serving failed.
    bool run();
    // Makes run() return; safe from any thread, also before run() started.
    void stop();

    // Returns the answer body for the time `seconds`.
    static std::string answer(std::int64_t seconds);

    // Serves GET /config from the JSON file at `path` (see the class comment).
    void setConfigFile(std::string path);
    // Reads a configuration file: its JSON object as text, or nothing with `error` set when it
    // cannot be read or is not an object whose members are all texts or numbers.
    static std::optional<std::string> readConfig(const std::string& path, std::string& error);

  private:
    Clock clock_;
    std::unique_ptr<GuardedHttpServer> server_;
    std::string configPath_;
};
