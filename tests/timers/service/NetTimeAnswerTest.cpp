/*
 * Feeds answer texts straight to the net time parser and checks which become a date, then changes
 * the address and timeout and checks what is kept. The parser needs neither an engine nor a
 * connection. The settings outlast a single test, so the test that changes them resets them at its
 * end.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "timers/TimeExtension.hpp"

namespace KepaEngine::Tools {
namespace {

TEST(NetTimeAnswer, OnlyAWellFormedDateIsTrusted) {
    struct Case {
        std::string text;
        std::optional<double> date;
    };
    const Case cases[] = {
        {R"({"data":{"timestamp":1700000000}})", 1700000000.0},
        {R"({"data":{"timestamp":1700000000.25},"extra":1})", 1700000000.25},
        {R"({"data":{"timestamp":0}})", 0.0},
        {R"({"data":{"timestamp":253402300799}})", 253402300799.0},
        // What a broken or hostile server may send instead.
        {"", std::nullopt},
        {"<html>502 Bad Gateway</html>", std::nullopt},
        {"[]", std::nullopt},
        {R"({"timestamp":1700000000})", std::nullopt},
        {R"({"data":1700000000})", std::nullopt},
        {R"({"data":{}})", std::nullopt},
        {R"({"data":{"time":1700000000}})", std::nullopt},
        {R"({"data":{"timestamp":"1700000000"}})", std::nullopt},
        {R"({"data":{"timestamp":null}})", std::nullopt},
        {R"({"data":{"timestamp":true}})", std::nullopt},
        {R"({"data":{"timestamp":-1}})", std::nullopt},
        {R"({"data":{"timestamp":1e400}})", std::nullopt},  // reads as infinity
        {R"({"data":{"timestamp":NaN}})", std::nullopt},
        {R"({"data":{"timestamp":253402300800}})", std::nullopt},  // past the year 9999
        {R"({"data":{"timestamp":1700000000})", std::nullopt},     // cut short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh for each case, because the reason must be filled exactly when no date comes back;
        // one left from an earlier case would spoil that check.
        std::string why;
        const std::optional<double> date = TimeExtension::readNetTime(c.text, &why);
        EXPECT_EQ(date, c.date);
        EXPECT_EQ(why.empty(), c.date.has_value()) << why;
    }
}

TEST(NetTimeSettings, RefuseNonsenseAndRestoreDefaults) {
    // The trailing slash is dropped when the address is stored.
    TimeExtension::setNetTimeUrl("http://127.0.0.1:9999/");
    EXPECT_EQ(TimeExtension::netTimeUrl(), "http://127.0.0.1:9999");
    TimeExtension::setNetTimeTimeout(0.25);
    EXPECT_EQ(TimeExtension::netTimeTimeout(), 0.25);
    // A bad timeout brings back the default instead of keeping the 0.25 set above. NaN has its own
    // case because every ordered comparison with it is false, so a plain `<= 0` test would miss
    // it.
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        TimeExtension::setNetTimeTimeout(bad);
        EXPECT_EQ(TimeExtension::netTimeTimeout(), TimeExtension::kDefaultNetTimeTimeout);
    }
    TimeExtension::setNetTimeUrl("");
    EXPECT_EQ(TimeExtension::netTimeUrl(), TimeExtension::kDefaultNetTimeUrl);
    TimeExtension::resetNetTimeSettings();
}

}  // namespace
}  // namespace KepaEngine::Tools
