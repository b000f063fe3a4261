#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "timers/TimeFormat.hpp"

namespace KepaEngine::Tools {
namespace {

TEST(TimeFormat, HourFigureOfBoosterDescriptions) {
    struct Case {
        double seconds;
        std::string text;
    };
    const Case cases[] = {
        {5400, "1.5H"},
        {1800, ".5H"},
        {7200, "2.0H"},
        {25 * 3600, "1.0H"},  // the whole day is dropped
        {0, ".0H"},
        {59, ".0H"},      // seconds are not part of the figure
        {1200, ".33H"},   // 20 minutes: two decimals
        {6000, "1.67H"},  // 1 h 40 min rounds up
        {180, ".05H"},    // a leading zero among the decimals stays
        {23 * 3600 + 59 * 60, "23.98H"},
        {86400, ".0H"},
        {-5400, "-1.5H"},
        {1e18, "1.77H"},  // centuries do not overflow: 1e18 s is 1:46:40 into its day
        {std::numeric_limits<double>::quiet_NaN(), ".0H"},
        {std::numeric_limits<double>::infinity(), ".0H"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TimeFormat::toTimeHour(c.seconds), c.text);
    }
}

TEST(TimeFormat, TimeLeftOnALabel) {
    struct Case {
        double seconds;
        std::string text;
    };
    const Case cases[] = {
        {0, "0H 0M 0S"},
        {3725.7, "1H 2M 5S"},  // truncated, never rounded up to a second not yet passed
        {59.999, "0H 0M 59S"},
        {86399, "23H 59M 59S"},
        {90061, "1H 1M 1S"},  // one day, one hour, one minute, one second
        {std::numeric_limits<double>::quiet_NaN(), "0H 0M 0S"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TimeFormat::toHourMinuteSecond(c.seconds), c.text);
    }
}

}  // namespace
}  // namespace KepaEngine::Tools
