// mub-timed: tells the game the trusted time over HTTP, on loopback unless told otherwise.
// Usage: mub-timed [--host 127.0.0.1] [--port 8790] [--offset SECONDS] [--config FILE]
// The first line on standard output is "listening on HOST:PORT" once it accepts requests.

#include <pthread.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <string>
#include <thread>

#include "TimeServer.hpp"

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    int port = 8790;
    std::int64_t offset = 0;

    CLI::App app{"mub-timed: the game's net-time server (POST /gettime/gettime)"};
    app.add_option("--host", host, "Address to listen on")->capture_default_str();
    app.add_option("--port", port, "Port to listen on; 0 picks a free one")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    app.add_option("--offset", offset,
                   "Seconds added to the time answered, to try time away without touching the "
                   "machine's clock")
        ->capture_default_str();
    std::string config;
    app.add_option("--config", config,
                   "Serve GET /config with the remote configuration in this JSON file (an object "
                   "of key -> text, e.g. {\"time_delay_ads\":\"30,40,50\"}); read at every "
                   "request");
    CLI11_PARSE(app, argc, argv);

    // Signals are taken by one waiting thread, so stopping the server happens in ordinary
    // code rather than inside a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    TimeServer server([offset] {
        using namespace std::chrono;
        return duration_cast<seconds>(system_clock::now().time_since_epoch()).count() + offset;
    });
    if (!config.empty()) {
        // Refused at start rather than at the first request: a mistyped file is found at once.
        std::string error;
        if (!TimeServer::readConfig(config, error)) {
            std::cerr << "mub-timed: " << error << "\n";
            return 1;
        }
        server.setConfigFile(config);
    }
    int bound = server.bind(host, port);
    if (bound < 0) {
        std::cerr << "mub-timed: cannot listen on " << host << ":" << port << "\n";
        return 1;
    }

    std::thread waiter([&server, &stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    std::cout << "listening on " << host << ":" << bound << std::endl;
    bool served = server.run();
    // Wake the waiter when the server ended by itself; after a signal it is already done.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return served ? 0 : 1;
}
