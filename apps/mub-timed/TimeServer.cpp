#include "TimeServer.hpp"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "GuardedHttpServer.hpp"

namespace {

std::int64_t systemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

TimeServer::TimeServer(Clock clock)
    : clock_(clock ? std::move(clock) : Clock(systemSeconds)),
      server_(std::make_unique<GuardedHttpServer>()) {
    // The library's default lets a second server share a port that is in use (SO_REUSEPORT),
    // so two copies would split the requests between them without a word. Reusing an address
    // whose old connections are still closing is all a restart needs.
    server_->set_socket_options([](int socket) {
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server_->Post("/gettime/gettime", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(answer(clock_()), "application/json");
    });
}

TimeServer::~TimeServer() = default;

std::string TimeServer::answer(std::int64_t seconds) {
    return nlohmann::json{{"data", {{"timestamp", seconds}}}}.dump();
}

int TimeServer::bind(const std::string& host, int port) {
    if (port == 0) return server_->bind_to_any_port(host);
    return server_->bind_to_port(host, port) ? port : -1;
}

bool TimeServer::run() {
    return server_->serve();
}

void TimeServer::stop() {
    server_->halt();
}
