// The remote configuration fetched over real HTTP on loopback: from mub-timed serving a JSON
// file, from a server that throttles, and from no server at all.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/net/ServerProcess.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/WallClock.hpp"
#include "engine/services/RemoteConfig.hpp"
#include "support/LoopbackSockets.hpp"
#include "support/TempDir.hpp"

namespace {

// Answers every connection on a loopback port with one fixed HTTP answer.
class CannedServer {
  public:
    // The socket is opened before the thread starts, so the thread finds its descriptor set and
    // url() can be used as soon as the constructor returns.
    explicit CannedServer(std::string answer) : answer_(std::move(answer)) {
        socket_ = mubtest::openLoopbackSocket(8);
        thread_ = std::thread([this] {
            while (!stop_) {
                const int client = ::accept(socket_.fd, nullptr, nullptr);
                // The way out of a blocked accept: the destructor shuts the socket down, accept
                // fails and the thread ends.
                if (client < 0) return;
                std::string request;
                char buffer[1024];
                // A request may arrive in pieces, so reading goes on until the blank line that
                // ends an HTTP header, or until the client closes or fails.
                while (request.find("\r\n\r\n") == std::string::npos) {
                    const ssize_t got = ::read(client, buffer, sizeof buffer);
                    if (got <= 0) break;
                    request.append(buffer, static_cast<std::size_t>(got));
                }
                // The negation uses the result of write, which quiets the warning about an ignored
                // return value; the cast then discards it.
                if (!stop_) (void)!::write(client, answer_.data(), answer_.size());
                ::close(client);
            }
        });
    }
    ~CannedServer() {
        // Order matters: the flag is set first so the woken thread does not go round again, then
        // the shutdown wakes it. The join must come before the members it uses are destroyed.
        stop_ = true;
        ::shutdown(socket_.fd, SHUT_RDWR);
        ::close(socket_.fd);
        thread_.join();
    }
    std::string url() const { return mubtest::loopbackUrl(socket_.port); }

  private:
    std::string answer_;
    mubtest::LoopbackSocket socket_;
    // Atomic because the destructor sets it while the server thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Fetches once from `url` and ticks the engine (in real time) until the answer came.
std::optional<engine::FetchInfo> fetchFrom(engine::Engine& engine, const std::string& url) {
    engine::RemoteConfig& remote = engine::RemoteConfig::of(engine);
    // Each call installs a fresh fetcher, but the configuration belongs to the engine, so defaults
    // and active values carry over from one call to the next.
    remote.setFetcher(std::make_unique<engine::HttpRemoteFetcher>(url));
    std::optional<engine::FetchInfo> heard;
    remote.fetch(0, [&heard](const engine::FetchInfo& info) { heard = info; });
    // Ten real seconds bound the wait. If no answer came by then the result is empty, which the
    // callers assert against first.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!heard && std::chrono::steady_clock::now() < until) {
        engine.tick(1.0 / 60.0);
        // Gives the HTTP exchange real time to go on without spinning through ticks.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return heard;
}

TEST(RemoteFetchHttpTest, MubTimedServesItsConfigurationFileReadAnewEachTime) {
    mubtest::TempDir dir;
    const auto file = dir.path() / "config.json";
    std::ofstream(file) << R"({"time_delay_ads": "30,40,50", "time_magic_case": 600})";
    // Port 0 lets the system pick a free port, so tests running side by side do not collide; the
    // fetches take the address from the process object.
    ServerProcess timed(ServerProcess::binary("apps/mub-timed/mub-timed"),
                        {"--port", "0", "--config", file.string()});
    engine::Engine engine;
    engine::RemoteConfig& remote = engine::RemoteConfig::of(engine);
    remote.setDefaults({{"time_delay_ads", "200,230,240"}, {"time_reward_ads", "300,1500"}});

    std::optional<engine::FetchInfo> got = fetchFrom(engine, timed.url(""));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->status, engine::FetchStatus::Success) << got->reason;
    ASSERT_TRUE(remote.activate());
    EXPECT_EQ(remote.value("time_delay_ads"), "30,40,50");
    EXPECT_EQ(remote.value("time_magic_case"), "600");  // a number is taken as its text
    // This key is not in the served file, so its default shows through even after activation.
    EXPECT_EQ(remote.value("time_reward_ads"), "300,1500");

    // Edited while it runs: the next fetch brings the new values; broken: it fails.
    std::ofstream(file) << R"({"time_delay_ads": "5"})";
    got = fetchFrom(engine, timed.url(""));
    ASSERT_TRUE(got.has_value());
    remote.activate();
    EXPECT_EQ(remote.value("time_delay_ads"), "5");
    std::ofstream(file) << "{ not json";
    got = fetchFrom(engine, timed.url(""));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->failure, engine::FetchFailure::Other);
    EXPECT_EQ(remote.value("time_delay_ads"), "5");  // what was active stays
}

TEST(RemoteFetchHttpTest, MubTimedRefusesToStartOnABrokenFileAndServesNoneWithout) {
    mubtest::TempDir dir;
    const auto file = dir.path() / "config.json";
    // Well-formed JSON, but the value is a list, where the server accepts text and, as the test
    // above shows, numbers.
    std::ofstream(file) << R"({"time_delay_ads": ["30", "40"]})";
    // The time limit stops a server that starts after all. The command then ends with another
    // status than the 1 expected below, so the test fails instead of hanging.
    const std::string command = "timeout 10 " + ServerProcess::binary("apps/mub-timed/mub-timed") +
                                " --port 0 --config " + file.string() + " 2>/dev/null >/dev/null";
    const int status = std::system(command.c_str());
    // The exit status means something only if the command ended normally, so that is checked
    // first.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);

    // Without a configuration file the server does start, but a fetch from it ends in failure.
    ServerProcess timed(ServerProcess::binary("apps/mub-timed/mub-timed"), {"--port", "0"});
    engine::Engine engine;
    const std::optional<engine::FetchInfo> got = fetchFrom(engine, timed.url(""));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->status, engine::FetchStatus::Failure);
    EXPECT_EQ(got->failure, engine::FetchFailure::Other);
}

TEST(RemoteFetchHttpTest, AThrottlingServerHoldsFetchesBackForItsRetryAfter) {
    // A complete answer with an empty body: the zero length and the closing of the connection tell
    // the client that nothing more will come.
    CannedServer busy(
        "HTTP/1.1 429 Too Many Requests\r\nRetry-After: 120\r\nContent-Length: 0\r\n"
        "Connection: close\r\n\r\n");
    engine::Engine engine;
    // A known starting time makes the end of the hold predictable: 1,700,000,000 plus the 120 s of
    // Retry-After. The 15 s tolerance leaves room for time that passes while the fetch is out.
    auto clock = std::make_unique<engine::ManualWallClock>(1'700'000'000.0);
    engine.setWallClock(std::move(clock));
    const std::optional<engine::FetchInfo> got = fetchFrom(engine, busy.url());
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->failure, engine::FetchFailure::Throttled);
    EXPECT_NEAR(got->throttledUntil, 1'700'000'000.0 + 120.0, 15.0);
}

TEST(RemoteFetchHttpTest, NoServerIsAFailureAndTheDefaultsStay) {
    engine::Engine engine;
    engine::RemoteConfig& remote = engine::RemoteConfig::of(engine);
    remote.setDefaults({{"time_delay_ads", "200,230,240"}});
    // Nothing listens on this port, so the connection itself fails.
    const std::optional<engine::FetchInfo> got =
        fetchFrom(engine, "http://127.0.0.1:" + std::to_string(mubtest::closedLoopbackPort()));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->failure, engine::FetchFailure::Other);
    // The failed fetch brought no values, so there is nothing to activate.
    EXPECT_FALSE(remote.activate());
    EXPECT_EQ(remote.value("time_delay_ads"), "200,230,240");
}

}  // namespace
