/*
 * Starts the time server as a child process and checks it from outside: its first output line, its
 * answers, its exit codes and its help text. Most tests let it choose a port with "--port 0" and
 * read the chosen one back through ServerProcess. The time is asked for with the engine's
 * HttpClient, so both ends of the exchange are covered.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>

#include "MainQueue.hpp"
#include "ServerProcess.hpp"
#include "engine/log/Log.hpp"
#include "engine/net/HttpClient.hpp"

namespace {

const std::string kTimed = "apps/mub-timed/mub-timed";

long long nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Asks `server` for the time through the game's own client; nothing when it failed.
std::optional<long long> askTime(const ServerProcess& server) {
    // The queue comes first so that it outlives the client posting to it.
    MainQueue main;
    engine::HttpClient client(main.poster());
    std::optional<engine::HttpResponse> got;
    client.post(server.url("/gettime/gettime"), "", {{"Content-Type", "application/json"}}, 5.0,
                [&](const engine::HttpResponse& r) { got = r; });
    main.runUntil([&] { return got.has_value(); });
    // No completion in time and a failed request both give nothing. An answer without the expected
    // fields throws instead, from at().
    if (!got || !got->ok) return std::nullopt;
    return nlohmann::json::parse(got->body).at("data").at("timestamp").get<long long>();
}

TEST(MubTimedTest, AnnouncesItsLoopbackPortAndAnswersTheTime) {
    ServerProcess timed(ServerProcess::binary(kTimed), {"--port", "0"});
    // rfind with start 0 can match only at the beginning, so this is a prefix check; the port
    // after it varies.
    EXPECT_EQ(timed.firstLine().rfind("listening on 127.0.0.1:", 0), 0u) << timed.firstLine();
    EXPECT_GT(timed.port(), 0);
    auto time = askTime(timed);
    ASSERT_TRUE(time);
    EXPECT_NEAR(static_cast<double>(*time), static_cast<double>(nowSeconds()), 5.0);
}

TEST(MubTimedTest, AnOffsetShiftsTheAnsweredTime) {
    ServerProcess timed(ServerProcess::binary(kTimed), {"--port", "0", "--offset", "3600"});
    auto time = askTime(timed);
    ASSERT_TRUE(time);
    // The offset is in seconds: the answer is one hour ahead of this machine's clock.
    EXPECT_NEAR(static_cast<double>(*time), static_cast<double>(nowSeconds() + 3600), 5.0);
}

TEST(MubTimedTest, StopsCleanlyOnSigintAndSigterm) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        ServerProcess timed(ServerProcess::binary(kTimed), {"--port", "0"});
        // An answer proves that the server is up and serving before the signal is sent.
        ASSERT_TRUE(askTime(timed));
        int status = timed.stop(signal);
        // False if the signal itself killed the process, so the server has to catch it and exit by
        // itself with 0.
        EXPECT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

TEST(MubTimedTest, APortInUseIsReportedAndFails) {
    ServerProcess first(ServerProcess::binary(kTimed), {"--port", "0"});
    // Bounded, so a second copy that wrongly shares the port fails the test instead of hanging.
    const std::string command = "timeout 10 " + ServerProcess::binary(kTimed) + " --port " +
                                std::to_string(first.port()) + " 2>/dev/null";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    // `timeout` exits with 124 when it has to step in, so 1 can only be the server's own refusal.
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(MubTimedTest, HelpDescribesTheOptions) {
    const std::string command = ServerProcess::binary(kTimed) + " --help";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[256];
    // Reads until the program closes its output; longer lines arrive in pieces of up to 255
    // characters and are joined again.
    while (std::fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    // Waits for the program to end and returns its status in the same form as system().
    int status = ::pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (const char* option : {"--host", "--port", "--offset"}) {
        EXPECT_NE(text.find(option), std::string::npos) << option;
    }
}

}  // namespace
