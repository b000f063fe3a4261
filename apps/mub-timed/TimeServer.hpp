#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class GuardedHttpServer;

// The net-time service: answers POST /gettime/gettime with the current time as
// {"data":{"timestamp":<whole seconds since 1970 UTC>}}; every other path is a 404.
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

  private:
    Clock clock_;
    std::unique_ptr<GuardedHttpServer> server_;
};
