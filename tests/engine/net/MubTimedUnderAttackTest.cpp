// mub-timed against clients that mean it harm: slow ones, idle ones, huge ones. It must keep
// answering everybody else, at once.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "MainQueue.hpp"
#include "ServerProcess.hpp"
#include "engine/net/HttpClient.hpp"
#include "support/LoopbackSockets.hpp"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kTimedServer = "apps/mub-timed/mub-timed";
const std::string kAskHead = "POST /gettime/gettime HTTP/1.1\r\nHost: 127.0.0.1\r\n";

// A connection to the server, opened without waiting (a full queue must not hang the test).
class RawClient {
  public:
    explicit RawClient(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        mubtest::LoopbackSocket target = mubtest::openLoopbackSocket(-1);
        ::close(target.fd);
        target.address.sin_port = htons(static_cast<std::uint16_t>(port));
        ::connect(fd_, reinterpret_cast<sockaddr*>(&target.address), sizeof target.address);
    }
    ~RawClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    RawClient(RawClient&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

    // Sends `text` once the connection takes it (at most a second).
    void send(const std::string& text) {
        std::size_t done = 0;
        const auto end = Clock::now() + std::chrono::seconds(1);
        while (done < text.size() && Clock::now() < end) {
            const ssize_t sent = ::send(fd_, text.data() + done, text.size() - done, MSG_NOSIGNAL);
            if (sent > 0) {
                done += static_cast<std::size_t>(sent);
            } else {
                pollfd out{fd_, POLLOUT, 0};
                ::poll(&out, 1, 20);
            }
        }
    }
    // Returns what the server sent until it closed the connection or `seconds` passed.
    std::string readAll(double seconds) {
        std::string got;
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            pollfd in{fd_, POLLIN, 0};
            if (::poll(&in, 1, 20) <= 0) continue;
            char chunk[4096];
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            got.append(chunk, static_cast<std::size_t>(n));
        }
        return got;
    }

  private:
    int fd_ = -1;
};

// Asks for the time through the game's own client; returns the seconds it took, nothing when
// it failed.
std::optional<double> timedAsk(const ServerProcess& server) {
    MainQueue main;
    engine::HttpClient client(main.poster());
    std::optional<engine::HttpResponse> got;
    const auto begin = Clock::now();
    client.post(server.url("/gettime/gettime"), "", {{"Content-Type", "application/json"}}, 5.0,
                [&](const engine::HttpResponse& r) { got = r; });
    main.runUntil([&] { return got.has_value(); });
    if (!got || !got->ok || !nlohmann::json::parse(got->body, nullptr, false).contains("data"))
        return std::nullopt;
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

TEST(MubTimedUnderAttack, AnswersOthersWhileSlowClientsTrickleTheirRequests) {
    ServerProcess timed(ServerProcess::binary(kTimedServer), {"--port", "0"});
    // More slow clients than the machine has cores, each a header line every few tenths of a
    // second: quick enough for any per-read timeout, never done.
    std::vector<RawClient> slow;
    for (int i = 0; i < 24; ++i) {
        slow.emplace_back(timed.port());
        slow.back().send(kAskHead);
    }
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        for (RawClient& client : slow)
            client.send("X-Slow: " + std::to_string(round) + "\r\n");
        const std::optional<double> took = timedAsk(timed);
        ASSERT_TRUE(took) << "a slow client jammed the server";
        EXPECT_LT(*took, 1.0);
    }
    // The slow ones are cut off once their request has taken too long.
    const std::string cut = slow.front().readAll(5.0);
    EXPECT_EQ(cut.rfind("HTTP/1.1 408", 0), 0u) << cut;
}

TEST(MubTimedUnderAttack, AnswersOthersWhileAThousandIdleConnectionsWait) {
    ServerProcess timed(ServerProcess::binary(kTimedServer), {"--port", "0"});
    std::vector<RawClient> idle;
    for (int i = 0; i < 1000; ++i)
        idle.emplace_back(timed.port());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::optional<double> took = timedAsk(timed);
        ASSERT_TRUE(took) << "idle connections jammed the server";
        EXPECT_LT(*took, 1.0);
    }
}

TEST(MubTimedUnderAttack, RefusesOversizedRequestsFromTheirHeads) {
    ServerProcess timed(ServerProcess::binary(kTimedServer), {"--port", "0"});
    struct Case {
        const char* what;
        std::string request;
        const char* status;
    };
    const Case cases[] = {
        // Only the head is sent: the answer must not wait for a gigabyte.
        {"a gigabyte announced", kAskHead + "Content-Length: 1073741824\r\n\r\n", "413"},
        {"a body past the limit",
         kAskHead + "Content-Length: 20000\r\n\r\n" + std::string(20000, 'x'), "413"},
        {"a body of unknown length", kAskHead + "Transfer-Encoding: chunked\r\n\r\n", "411"},
        {"a length that is no number", kAskHead + "Content-Length: 12abc\r\n\r\n", "400"},
        {"a head past the limit", kAskHead + "X-Big: " + std::string(10000, 'h') + "\r\n\r\n",
         "431"},
        {"a small body is fine", kAskHead + "Content-Length: 100\r\n\r\n" + std::string(100, ' '),
         "200"},
        {"another path", "POST /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", "404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawClient client(timed.port());
        const auto begin = Clock::now();
        client.send(c.request);
        const std::string answer = client.readAll(3.0);
        EXPECT_EQ(answer.rfind(std::string("HTTP/1.1 ") + c.status, 0), 0u) << answer;
        EXPECT_LT(Clock::now() - begin, std::chrono::seconds(1)) << "the answer closes at once";
    }
}

}  // namespace
