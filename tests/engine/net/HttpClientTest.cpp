/*
 * Sends real requests over loopback: to a time server run as a child process for good answers, and
 * to servers that stay silent or stop halfway for failures. HttpClient works on threads of its own
 * and posts each completion to a MainQueue, which the test thread runs, so plain local variables
 * can collect the results. Only the last test leaves the poster out and has to synchronise with
 * the worker itself. Elapsed times are checked too, since a failure has to arrive within its
 * timeout and a client has to shut down quickly.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "MainQueue.hpp"
#include "ServerProcess.hpp"
#include "engine/log/Log.hpp"
#include "engine/net/HttpClient.hpp"
#include "support/LoopbackSockets.hpp"

namespace {

using engine::HttpClient;
using engine::HttpResponse;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A loopback server that starts an answer and stops halfway: status line, headers promising
// 100 bytes, then 4 bytes and silence until the test ends.
class StallingServer {
  public:
    StallingServer() {
        const mubtest::LoopbackSocket listening = mubtest::openLoopbackSocket(4);
        fd_ = listening.fd;
        port_ = listening.port;
        // Started last, because serve() reads fd_ from the moment it runs.
        thread_ = std::thread([this] { serve(); });
    }
    ~StallingServer() {
        // The order matters: the flag ends the loop, join waits for it, and only then is the
        // socket closed, so serve() never polls a closed descriptor.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::string url(const std::string& path) const { return mubtest::loopbackUrl(port_, path); }

  private:
    void serve() {
        // Connections are kept open until the end. Closing one would tell the client that the
        // answer is over, and it would see a broken reply, not a stall.
        std::vector<int> open;
        while (!stop_) {
            pollfd ready{fd_, POLLIN, 0};
            // Waits at most 10 ms at a time, so that stop_ is noticed soon even when nobody
            // connects.
            if (::poll(&ready, 1, 10) != 1) continue;
            int connection = ::accept(fd_, nullptr, nullptr);
            if (connection < 0) continue;
            char request[4096];
            [[maybe_unused]] auto got = ::recv(connection, request, sizeof request, 0);
            const std::string half = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nhalf";
            // MSG_NOSIGNAL keeps a client that has already hung up from killing the test process
            // with SIGPIPE.
            [[maybe_unused]] auto sent = ::send(connection, half.data(), half.size(), MSG_NOSIGNAL);
            open.push_back(connection);
        }
        for (int connection : open)
            ::close(connection);
    }

    int fd_ = -1;
    int port_ = 0;
    // Atomic, as the test thread sets it while serve() reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Linux lists one entry here for each thread of the process.
int threadCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

class HttpClientTest : public ::testing::Test {
  protected:
    // One server serves the whole suite. Port 0 lets the system choose a free port, so parallel
    // runs do not collide.
    static void SetUpTestSuite() {
        engine::setLogLevel(spdlog::level::off);
        timed = std::make_unique<ServerProcess>(ServerProcess::binary("apps/mub-timed/mub-timed"),
                                                std::vector<std::string>{"--port", "0"});
    }
    static void TearDownTestSuite() {
        timed.reset();
        engine::setLogLevel(spdlog::level::info);
    }

    // Sends one request and runs the main queue until its completion arrives.
    std::optional<HttpResponse> sendAndWait(engine::HttpRequest request, double* seconds) {
        // Stays empty if no completion arrives within runUntil's default limit of 10 seconds.
        std::optional<HttpResponse> got;
        int calls = 0;
        std::thread::id ranOn;
        auto start = Clock::now();
        client.send(std::move(request), [&](const HttpResponse& response) {
            got = response;
            ++calls;
            ranOn = std::this_thread::get_id();
        });
        main.runUntil([&] { return got.has_value(); });
        // Measured before the extra wait below, which would otherwise add 50 ms to the result.
        if (seconds) *seconds = secondsSince(start);
        // Exactly once, on the thread that runs the queue, and nothing else is left behind.
        main.runUntil([] { return false; }, std::chrono::milliseconds(50));
        EXPECT_EQ(calls, got ? 1 : 0);
        if (got) {
            EXPECT_EQ(ranOn, std::this_thread::get_id());
        }
        return got;
    }

    static inline std::unique_ptr<ServerProcess> timed;
    // Declared before the client, so it is destroyed after it: the poster holds a pointer to this
    // queue.
    MainQueue main;
    HttpClient client{main.poster()};
};

TEST_F(HttpClientTest, TheNetTimeRequestGetsTheTime) {
    double seconds = 0;
    auto response = sendAndWait(
        {"POST", timed->url("/gettime/gettime"), {{"Content-Type", "application/json"}}, "", 5.0},
        &seconds);
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->ok) << response->error;
    EXPECT_EQ(response->status, 200);
    EXPECT_TRUE(response->error.empty());

    auto body = nlohmann::json::parse(response->body);
    ASSERT_TRUE(body["data"]["timestamp"].is_number_integer()) << response->body;
    auto now = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    // Five seconds of slack cover the request itself and the rounding to whole seconds.
    EXPECT_NEAR(body["data"]["timestamp"].get<double>(), static_cast<double>(now), 5.0);
    bool json = false;
    for (const auto& [name, value] : response->headers) {
        json |= name == "Content-Type" && value == "application/json";
    }
    EXPECT_TRUE(json);
}

// Every way a request can go wrong ends in one failure, delivered within its timeout.
TEST_F(HttpClientTest, FailuresArriveAsFailuresWithinTheTimeout) {
    mubtest::SilentServer silent(false);
    mubtest::SilentServer unreachable(true);
    StallingServer stalling;
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(mubtest::closedLoopbackPort()) + "/gettime";
    struct Case {
        const char* name;
        engine::HttpRequest request;
        int status;
        const char* errorHas;
        // A lower bound shows that the client really waited for its timeout and did not fail early
        // for another reason. 0.45 leaves a little room below the 0.5 s asked for.
        double atLeast;  // seconds
        double atMost;   // seconds
    };
    // A 404 is a failure that keeps its status. The others report status 0, even the server that
    // stops halfway after sending "200 OK", because no complete answer came in.
    const Case cases[] = {
        {"unknown path", {"POST", timed->url("/nothing"), {}, "", 2.0}, 404, "HTTP 404", 0, 1.5},
        {"wrong method",
         {"GET", timed->url("/gettime/gettime"), {}, "", 2.0},
         404,
         "HTTP 404",
         0,
         1.5},
        {"closed port", {"POST", refused, {}, "", 2.0}, 0, "could not connect", 0, 1.5},
        {"accepts, never answers",
         {"POST", silent.url("/gettime/gettime"), {}, "", 0.5},
         0,
         "timed out after 0.5 s",
         0.45,
         1.5},
        {"stops halfway through the answer",
         {"GET", stalling.url("/x"), {}, "", 0.5},
         0,
         "timed out after 0.5 s",
         0.45,
         1.5},
        {"never completes the handshake",
         {"POST", unreachable.url("/gettime/gettime"), {}, "", 0.5},
         0,
         "timed out",
         0.45,
         1.5},
        {"not http", {"GET", "ftp://127.0.0.1/x", {}, "", 1.0}, 0, "not an http", 0, 0.5},
        {"no host", {"GET", "http:///x", {}, "", 1.0}, 0, "not an http", 0, 0.5},
        {"zero timeout",
         {"GET", timed->url("/gettime/gettime"), {}, "", 0.0},
         0,
         "timeout",
         0,
         0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double seconds = 0;
        auto response = sendAndWait(c.request, &seconds);
        ASSERT_TRUE(response);
        EXPECT_FALSE(response->ok);
        EXPECT_EQ(response->status, c.status);
        EXPECT_NE(response->error.find(c.errorHas), std::string::npos) << response->error;
        EXPECT_GE(seconds, c.atLeast);
        EXPECT_LE(seconds, c.atMost);
    }
}

TEST_F(HttpClientTest, ManyRequestsAtOnceEachCompleteOnceAndLeaveNoThreads) {
    // Taken while the client already exists, so threads it may hold from its construction belong
    // to the baseline.
    int before = threadCount();
    constexpr int kRequests = 16;
    int completions = 0;
    int ok = 0;
    for (int i = 0; i < kRequests; ++i) {
        // The counters need no lock: the completions run on this thread, inside runUntil below.
        client.post(timed->url("/gettime/gettime"), "", {}, 5.0, [&](const HttpResponse& r) {
            ++completions;
            ok += r.ok;
        });
    }
    ASSERT_TRUE(main.runUntil([&] { return completions == kRequests; }));
    EXPECT_EQ(ok, kRequests);
    // A request no longer counts as pending once its completion has run.
    EXPECT_EQ(client.pending(), 0u);
    // Finished workers are joined by the watchdog shortly after they end.
    auto end = Clock::now() + std::chrono::seconds(2);
    while (threadCount() > before && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(threadCount(), before);
}

TEST(HttpClientShutdownTest, DestroyingTheClientMidRequestIsQuickAndCallsNothing) {
    engine::setLogLevel(spdlog::level::off);
    mubtest::SilentServer silent(false);
    mubtest::SilentServer unreachable(true);
    MainQueue main;
    int calls = 0;
    auto start = Clock::now();
    {
        // The inner scope destroys the client while the queue, the counter and both servers are
        // still alive.
        HttpClient client(main.poster());
        auto count = [&calls](const HttpResponse&) { ++calls; };
        client.post(silent.url("/a"), "", {}, 5.0, count);
        client.post(unreachable.url("/b"), "", {}, 5.0, count);
        // This one fails at once; its completion is posted but not yet run when the client goes.
        client.get("http://127.0.0.1:" + std::to_string(mubtest::closedLoopbackPort()) + "/", {},
                   5.0, count);
        auto end = Clock::now() + std::chrono::seconds(2);
        // Waits for the refused request to post its completion but does not run it, so the client
        // is destroyed with one completion queued and two requests in flight.
        while (main.waiting() == 0 && Clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(main.waiting(), 1u);
        EXPECT_EQ(client.pending(), 2u);
    }
    // The two open requests have timeouts of 5 s, so finishing in less than 1.5 s means the
    // destructor cut them short.
    EXPECT_LT(secondsSince(start), 1.5);
    // The queued function outlives the client and still runs here, but it must notice that the
    // client is gone and skip the completion, leaving calls at 0.
    EXPECT_GE(main.runPending(), 1);
    EXPECT_EQ(calls, 0) << "a completion ran after its client was destroyed";
    engine::setLogLevel(spdlog::level::info);
}

TEST(HttpClientShutdownTest, WithoutAPosterCompletionsRunOnTheWorker) {
    ServerProcess timed(ServerProcess::binary("apps/mub-timed/mub-timed"), {"--port", "0"});
    std::atomic<bool> done{false};
    std::thread::id ranOn;
    // Declared after the variables its completion writes to, so it is destroyed before them.
    HttpClient client(nullptr);
    client.post(timed.url("/gettime/gettime"), "", {}, 5.0, [&](const HttpResponse& r) {
        ranOn = std::this_thread::get_id();
        EXPECT_TRUE(r.ok) << r.error;
        // Set last: whoever reads true from the atomic also sees the finished write to ranOn.
        done = true;
    });
    auto end = Clock::now() + std::chrono::seconds(5);
    // There is no queue to run here, so the test can only poll the flag.
    while (!done && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(done);
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

}  // namespace
