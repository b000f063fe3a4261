/*
 * Sends real net time requests over loopback, to the time server, to a silent socket and to
 * addresses that cannot answer. The fixture owns the engine, and its ticks deliver the answer to
 * the callback, so a test has to keep ticking after it asks. Address and timeout are set before
 * each request and reset when the fixture goes. The last test runs without an engine and shows the
 * one case where the callback runs inside the call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/net/ServerProcess.hpp"
#include "engine/scene/Engine.hpp"
#include "support/LoopbackSockets.hpp"
#include "timers/TimeExtension.hpp"

namespace KepaEngine::Tools {
namespace {

using Clock = std::chrono::steady_clock;

// What the callback received: a success leaves `error` empty, a failure leaves `text` empty and
// gives a reason.
struct Answer {
    std::string text;
    std::string error;
};

// Asks for the net time the way the game does and ticks the engine until the answer lands,
// for at most `limit` of real time.
class NetTimeHttp : public ::testing::Test {
  protected:
    ~NetTimeHttp() override { TimeExtension::resetNetTimeSettings(); }

    // Returns nothing if no answer came within `limit`, so callers assert on the result before
    // reading it.
    std::optional<Answer> ask(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::optional<Answer> answer;
        TimeExtension::GetNetTime([&answer](const std::string& text, const std::string& error) {
            answer = Answer{text, error};
        });
        EXPECT_FALSE(answer) << "the answer must come in a later frame, not inside the call";
        const auto end = Clock::now() + limit;
        // The limit is real time on the steady clock, not a number of frames: a tick advances the
        // engine by 1/60 s while the loop sleeps for only about a millisecond.
        while (!answer && Clock::now() < end) {
            engine_->tick(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return answer;
    }

    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
};

TEST_F(NetTimeHttp, OurServerTellsTheTime) {
    // Port 0 lets the system pick a free port. The offset puts the server an hour ahead, so a date
    // read from the local clock by mistake would miss the expected value by 3600 s.
    ServerProcess timed(ServerProcess::binary("apps/mub-timed/mub-timed"),
                        {"--port", "0", "--offset", "3600"});
    TimeExtension::setNetTimeUrl(timed.url(""));
    const double before =
        static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count());

    const std::optional<Answer> answer = ask();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->error, "");
    const std::optional<double> date = TimeExtension::readNetTime(answer->text);
    ASSERT_TRUE(date) << answer->text;
    EXPECT_NEAR(*date, before + 3600, 5.0);
}

// With a timeout of 0.3 s each case must fail within 1.5 s. That bound is far below the 10 s that
// `ask` would wait, so it is the request's own ending that is measured.
TEST_F(NetTimeHttp, EveryWayOfNotAnsweringEndsInAFailureWithinTheTimeout) {
    ServerProcess timed(ServerProcess::binary("apps/mub-timed/mub-timed"), {"--port", "0"});
    mubtest::SilentServer silent;
    struct Case {
        const char* what;
        std::string url;
    };
    const Case cases[] = {
        {"nothing listens", "http://127.0.0.1:" + std::to_string(mubtest::closedLoopbackPort())},
        {"accepts, never answers", silent.url()},
        {"wrong path (404)", timed.url("/elsewhere")},
        {"not a URL", "not a url"},
    };
    TimeExtension::setNetTimeTimeout(0.3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TimeExtension::setNetTimeUrl(c.url);
        const auto start = Clock::now();
        const std::optional<Answer> answer = ask();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->text, "");
        EXPECT_NE(answer->error, "");
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500));
    }
}

TEST_F(NetTimeHttp, AnEngineThatGoesWhileTheRequestIsOutHearsNothing) {
    mubtest::SilentServer silent;
    TimeExtension::setNetTimeUrl(silent.url());
    bool answered = false;
    TimeExtension::GetNetTime(
        [&answered](const std::string&, const std::string&) { answered = true; });
    // One frame passes with the request still unanswered, so the engine is destroyed in the middle
    // of it.
    engine_->tick(1.0 / 60.0);
    const auto start = Clock::now();
    engine_.reset();  // the request dies with the engine's client, well before its 5 s
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(answered);

    // A new engine asks again from scratch and gets its own answer.
    engine_ = std::make_unique<engine::Engine>();
    // The address is still the silent server's, so the new engine's own answer is a failure after
    // about 0.2 s. `answered` is checked again afterwards, since the first callback must not be
    // called by the second engine either.
    TimeExtension::setNetTimeTimeout(0.2);
    const std::optional<Answer> answer = ask();
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->error, "");
    EXPECT_FALSE(answered);
}

// With no engine there is no later frame to deliver the answer, so it must be there as soon as the
// call returns.
TEST(NetTimeWithoutEngine, AnswersAFailureAtOnce) {
    std::optional<Answer> answer;
    TimeExtension::GetNetTime([&answer](const std::string& text, const std::string& error) {
        answer = {text, error};
    });
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->error, "");
}

}  // namespace
}  // namespace KepaEngine::Tools
