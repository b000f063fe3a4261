#include "TimeServer.hpp"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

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

void TimeServer::setConfigFile(std::string path) {
    configPath_ = std::move(path);
    // Registered here, not in the constructor: a server without a file has no such path.
    server_->Get("/config", [this](const httplib::Request&, httplib::Response& res) {
        std::string error;
        if (std::optional<std::string> config = readConfig(configPath_, error)) {
            res.set_content(*config, "application/json");
        } else {
            res.status = 500;
            res.set_content(nlohmann::json{{"error", error}}.dump(), "application/json");
        }
    });
}

std::optional<std::string> TimeServer::readConfig(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json config = nlohmann::json::parse(text.str(), nullptr, false);
    if (!config.is_object()) {
        error = path + " is not a JSON object";
        return std::nullopt;
    }
    for (const auto& [key, value] : config.items()) {
        if (!value.is_string() && !value.is_number()) {
            error = path + ": \"" + key + "\" is neither a text nor a number";
            return std::nullopt;
        }
    }
    return config.dump();
}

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
