#pragma once

// How timers read to the player: the hour figure of a booster's description ("1.5H") and the
// time left on a counting label ("1H 2M 5S").
//
// Both take seconds as a double and show only the part of the duration below one day: whole
// days are dropped, as the booster texts and timer labels of the game have always done (a
// 25-hour boost reads "1.0H"). Nothing here throws: a negative duration shows with a leading
// "-" on its figures, and a non-finite one shows as zero.

#include <string>

namespace KepaEngine::Tools {

class TimeFormat {
  public:
    // Returns the hours (0-23) plus the minutes / 60 of `seconds`, with one or two decimals
    // and no leading zero below one hour, then "H": 5400 -> "1.5H", 1800 -> ".5H",
    // 7200 -> "2.0H", 1200 -> ".33H". Seconds below a minute are ignored.
    static std::string toTimeHour(double seconds);

    // Returns "{hours}H {minutes}M {seconds}S" for the part of `seconds` below one day, each
    // figure truncated: 3725.7 -> "1H 2M 5S".
    static std::string toHourMinuteSecond(double seconds);
};

}  // namespace KepaEngine::Tools
