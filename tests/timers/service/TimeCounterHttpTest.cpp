/*
 * Runs the whole timer service against real loopback addresses and checks that the game gets past
 * loading with or without a net time. Each case saves a timer and the time last seen, starts the
 * world, and ticks until "Main" is released. With an answer the time away is credited; otherwise
 * the clock starts from the device's time and nothing is added for the absence.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "TimerWorld.hpp"
#include "engine/net/ServerProcess.hpp"
#include "support/LoopbackSockets.hpp"

namespace Mub {
namespace {

using KepaEngine::Tools::TimeExtension;
using mubtest::timerJson;
using mubtest::TimerWorld;
using Clock = std::chrono::steady_clock;

double systemNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TEST(TimeCounterOverHttp, SettlesTheClockFromOurServerOrGoesOnWithout) {
    ServerProcess timed(ServerProcess::binary("apps/mub-timed/mub-timed"),
                        {"--port", "0", "--offset", "7200"});
    mubtest::SilentServer silent;
    struct Case {
        const char* what;
        std::string url;
        bool realTime;
    };
    const Case cases[] = {
        {"mub-timed", timed.url(""), true},
        {"nothing listens", "http://127.0.0.1:" + std::to_string(mubtest::closedLoopbackPort()),
         false},
        {"accepts, never answers", silent.url(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TimerWorld world;
        // Clears the replaceable time source so the request goes to `c.url`. This comes after
        // `world` is made and before `start()`, which sends the request.
        TimeExtension::setNetTimeSource(nullptr);
        TimeExtension::setNetTimeUrl(c.url);
        TimeExtension::setNetTimeTimeout(0.3);
        world.saveTimers({timerJson("[Mission]a", 100)});
        world.saveLastTimeGame(systemNow());
        world.start();

        const auto begin = Clock::now();
        // The loop gives up after 5 s so a stuck start fails the assertion below instead of
        // hanging; the stricter 1.5 s bound is checked after it.
        while (!TimerWorld::mainReady() && Clock::now() - begin < std::chrono::seconds(5)) {
            world.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(TimerWorld::mainReady()) << "a failed request releases \"Main\" all the same";
        EXPECT_LT(Clock::now() - begin, std::chrono::milliseconds(1500));
        EXPECT_EQ(world.counter->getRealTime, c.realTime);
        world.frame();
        if (c.realTime) {
            // The server is two hours ahead of the last time seen.
            EXPECT_NEAR(world.counter->firstTime, systemNow() + 7200, 5.0);
            // The saved 100 s plus the 7200 s the server is ahead; the 5 s of slack covers the
            // time the run itself takes.
            EXPECT_NEAR(world.timer("[Mission]a")->counterTime, 7300, 5.0);
        } else {
            EXPECT_EQ(world.counter->firstTime, TimerWorld::kDeviceTime);
            // No time away without a trusted clock; the saved count goes on from where it was.
            EXPECT_NEAR(world.timer("[Mission]a")->counterTime, 100 + TimeCounter::CounterValue(),
                        0.001);
        }
    }
}

}  // namespace
}  // namespace Mub
