#include "engine/net/HttpClient.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/log/Log.hpp"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// The library's own timeouts are only a backstop, set this much later than our deadline, so
// that a timeout is always ours: posted at the deadline and told the same way every time.
constexpr double kLibraryTimeoutMargin = 0.5;
// How long the destructor waits for cut requests to leave the network library.
constexpr auto kShutdownGrace = std::chrono::milliseconds(500);
constexpr auto kShutdownPoll = std::chrono::milliseconds(20);

struct Target {
    std::string base;  // scheme://host[:port]
    std::string path;  // /path?query
};

std::optional<Target> splitUrl(const std::string& url) {
    auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return std::nullopt;
    std::string scheme = url.substr(0, schemeEnd);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") return std::nullopt;
    auto hostStart = schemeEnd + 3;
    auto pathStart = url.find_first_of("/?#", hostStart);
    Target target{url.substr(0, pathStart), "/"};
    if (pathStart == hostStart || target.base.size() == hostStart) return std::nullopt;
    if (pathStart != std::string::npos) {
        std::string rest = url.substr(pathStart, url.find('#', pathStart) - pathStart);
        if (!rest.empty()) target.path = rest.front() == '/' ? rest : "/" + rest;
    }
    return target;
}

std::string describe(httplib::Error error) {
    switch (error) {
        case httplib::Error::Connection:
            return "could not connect";
        case httplib::Error::ConnectionTimeout:
            return "timed out connecting";
        case httplib::Error::Read:
            return "no answer (the connection closed or went silent)";
        case httplib::Error::Write:
            return "could not send the request";
        case httplib::Error::Canceled:
            return "canceled";
        case httplib::Error::SSLConnection:
        case httplib::Error::SSLLoadingCerts:
        case httplib::Error::SSLServerVerification:
            return "secure connection failed (" + httplib::to_string(error) + ")";
        default:
            return httplib::to_string(error);
    }
}

// Splits seconds into what the library takes, never zero (which it reads as "at once").
void setTimeouts(httplib::Client& client, double seconds) {
    auto total = std::max<long long>(1, std::llround(seconds * 1e6));
    auto sec = static_cast<time_t>(total / 1000000);
    auto usec = static_cast<time_t>(total % 1000000);
    client.set_connection_timeout(sec, usec);
    client.set_read_timeout(sec, usec);
    client.set_write_timeout(sec, usec);
}

}  // namespace

// One request from send() until its worker has left; fields marked "guarded" are only
// touched under Shared::mutex.
//
// Cutting a request shuts its socket down from another thread. The library's own stop()
// cannot do it: it waits on a lock the library holds for the whole connect, so a silent host
// would hold up the watchdog and the destructor for the full timeout. We keep our own
// duplicate of the socket instead; shutting a duplicate down ends the connection (a pending
// connect included) at once, and the duplicate's number stays ours until we close it, so a
// late cut can never hit an unrelated descriptor.
struct Request {
    HttpRequest request;
    HttpClient::Completion done;  // guarded; moved out when the outcome is posted
    Clock::time_point deadline;
    bool delivered = false;  // guarded
    bool finished = false;   // guarded: the worker is done with everything
    bool cut = false;        // guarded: the connection is to end now
    int socketCopy = -1;     // guarded: our duplicate of the connection's socket
    std::thread worker;      // guarded

    // Shuts the connection down; under Shared::mutex.
    void cutNow() {
        cut = true;
        if (socketCopy >= 0) ::shutdown(socketCopy, SHUT_RDWR);
    }
    // Drops the duplicate socket; under Shared::mutex.
    void forgetSocket() {
        if (socketCopy >= 0) ::close(socketCopy);
        socketCopy = -1;
    }
};

struct HttpClient::Shared {
    Poster poster;
    std::mutex mutex;
    std::condition_variable changed;
    bool closed = false;
    int posting = 0;
    std::list<std::shared_ptr<Request>> requests;
    // Read by posted completions on the main thread: false once the client is gone.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    std::thread watchdog;

    // Posts `response` as the outcome of `request` unless it already has one or the client
    // is closing. Any thread.
    void deliver(Request& request, HttpResponse response) {
        Completion done;
        {
            std::lock_guard lock(mutex);
            if (request.delivered || closed) return;
            request.delivered = true;
            done = std::move(request.done);
            ++posting;
        }
        if (!response.ok) {
            log().debug("net: {} {} failed: {}", request.request.method, request.request.url,
                        response.error);
        }
        auto run = [flag = alive, done = std::move(done), response = std::move(response)] {
            if (*flag && done) done(response);
        };
        try {
            if (poster) {
                poster(std::move(run));
            } else {
                run();
            }
        } catch (const std::exception& error) {
            log().error("net: posting a completion failed: {}", error.what());
        }
        {
            std::lock_guard lock(mutex);
            --posting;
        }
        changed.notify_all();
    }

    HttpResponse perform(Request& request) {
        const HttpRequest& what = request.request;
        HttpResponse response;
        auto fail = [&](std::string why) {
            response.error = fmt::format("{} {}: {}", what.method, what.url, why);
            return response;
        };
        auto target = splitUrl(what.url);
        if (!target) return fail("not an http or https URL");
        httplib::Client client(target->base);
        if (!client.is_valid()) return fail("not a usable host");
        setTimeouts(client, what.timeoutSeconds + kLibraryTimeoutMargin);
        client.set_keep_alive(false);
        // Called on this thread for each socket the library makes, before it connects.
        client.set_socket_options([this, &request](int socket) {
            int copy = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
            std::lock_guard lock(mutex);
            request.forgetSocket();
            request.socketCopy = copy;
            if (request.cut) request.cutNow();
        });

        httplib::Request outgoing;
        outgoing.method = what.method;
        outgoing.path = target->path;
        for (const auto& [name, value] : what.headers)
            outgoing.headers.emplace(name, value);
        outgoing.body = what.body;
        httplib::Response incoming;
        auto error = httplib::Error::Success;
        {
            std::lock_guard lock(mutex);
            if (request.cut) return fail("canceled");
        }
        bool answered = client.send(outgoing, incoming, error);
        {
            std::lock_guard lock(mutex);
            request.forgetSocket();
        }
        if (!answered) return fail(describe(error));

        response.status = incoming.status;
        response.body = std::move(incoming.body);
        for (const auto& [name, value] : incoming.headers)
            response.headers.emplace_back(name, value);
        response.ok = response.status >= 200 && response.status < 300;
        if (!response.ok) return fail(fmt::format("HTTP {}", response.status));
        return response;
    }

    static void work(std::shared_ptr<Shared> shared, std::shared_ptr<Request> request) {
        shared->deliver(*request, shared->perform(*request));
        {
            std::lock_guard lock(shared->mutex);
            request->finished = true;
        }
        shared->changed.notify_all();
    }

    // Posts timeouts at the deadlines, cuts late connections, and joins finished workers.
    void watch() {
        std::unique_lock lock(mutex);
        while (!closed) {
            auto now = Clock::now();
            std::optional<Clock::time_point> wake;
            std::vector<std::thread> finishedWorkers;
            std::vector<std::shared_ptr<Request>> late;
            for (auto it = requests.begin(); it != requests.end();) {
                Request& request = **it;
                if (request.finished) {
                    finishedWorkers.push_back(std::move(request.worker));
                    it = requests.erase(it);
                    continue;
                }
                if (!request.cut && now >= request.deadline) {
                    // The timeout is posted first and the cut comes on the next pass, so the
                    // cut connection's own error can never overtake it.
                    if (request.delivered) {
                        request.cutNow();
                    } else {
                        late.push_back(*it);
                    }
                } else if (!request.cut) {
                    wake = wake ? std::min(*wake, request.deadline) : request.deadline;
                }
                ++it;
            }
            if (!finishedWorkers.empty() || !late.empty()) {
                lock.unlock();
                for (auto& worker : finishedWorkers)
                    worker.join();
                for (auto& request : late) {
                    HttpResponse timedOut;
                    timedOut.error =
                        fmt::format("{} {}: timed out after {} s", request->request.method,
                                    request->request.url, request->request.timeoutSeconds);
                    deliver(*request, std::move(timedOut));
                }
                lock.lock();
                continue;
            }
            if (wake) {
                changed.wait_until(lock, *wake);
            } else {
                changed.wait(lock);
            }
        }
    }
};

HttpClient::HttpClient(Poster poster) : shared_(std::make_shared<Shared>()) {
    shared_->poster = std::move(poster);
    shared_->watchdog = std::thread([shared = shared_.get()] { shared->watch(); });
}

HttpClient::~HttpClient() {
    Shared& shared = *shared_;
    {
        std::lock_guard lock(shared.mutex);
        shared.closed = true;
        shared.alive->store(false);
    }
    shared.changed.notify_all();
    shared.watchdog.join();

    std::unique_lock lock(shared.mutex);
    auto giveUp = Clock::now() + kShutdownGrace;
    auto allFinished = [&shared] {
        return std::all_of(shared.requests.begin(), shared.requests.end(),
                           [](const auto& request) { return request->finished; });
    };
    for (auto& request : shared.requests)
        request->cutNow();
    while (!allFinished() && Clock::now() < giveUp)
        shared.changed.wait_for(lock, kShutdownPoll);
    // A completion being handed over right now must be out of the poster before the poster's
    // owner can go away; handing over never blocks, so this wait is short.
    shared.changed.wait(lock, [&shared] { return shared.posting == 0; });
    auto leftovers = std::move(shared.requests);
    lock.unlock();

    for (auto& request : leftovers) {
        if (request->finished) {
            request->worker.join();
        } else {
            // Cut but not out yet: it holds its own state (and ours) by shared pointer and
            // posts nothing now, so it may finish on its own.
            log().debug("net: leaving a request to {} to finish by itself", request->request.url);
            request->worker.detach();
        }
    }
}

void HttpClient::send(HttpRequest request, Completion done) {
    auto entry = std::make_shared<Request>();
    entry->request = std::move(request);
    entry->done = std::move(done);
    double seconds = entry->request.timeoutSeconds;
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > 86400) {
        HttpResponse refused;
        refused.error = fmt::format("{} {}: the timeout must be between 0 and 86400 seconds",
                                    entry->request.method, entry->request.url);
        shared_->deliver(*entry, std::move(refused));
        return;
    }
    entry->deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(seconds));
    std::string startError;
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->closed) return;
        try {
            entry->worker = std::thread(&Shared::work, shared_, entry);
            shared_->requests.push_back(entry);
        } catch (const std::system_error& error) {
            startError = error.what();
        }
    }
    if (!startError.empty()) {
        log().error("net: cannot start a request thread: {}", startError);
        HttpResponse failed;
        failed.error = fmt::format("{} {}: could not start ({})", entry->request.method,
                                   entry->request.url, startError);
        shared_->deliver(*entry, std::move(failed));
        return;
    }
    shared_->changed.notify_all();
}

void HttpClient::post(std::string url, std::string body, HttpHeaders headers, double timeoutSeconds,
                      Completion done) {
    send(HttpRequest{"POST", std::move(url), std::move(headers), std::move(body), timeoutSeconds},
         std::move(done));
}

void HttpClient::get(std::string url, HttpHeaders headers, double timeoutSeconds, Completion done) {
    send(HttpRequest{"GET", std::move(url), std::move(headers), {}, timeoutSeconds},
         std::move(done));
}

std::size_t HttpClient::pending() const {
    std::lock_guard lock(shared_->mutex);
    return static_cast<std::size_t>(
        std::count_if(shared_->requests.begin(), shared_->requests.end(),
                      [](const auto& request) { return !request->delivered; }));
}

}  // namespace engine
