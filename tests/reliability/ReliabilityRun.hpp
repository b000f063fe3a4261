#pragma once

// What one piece of the reliability suite tries, and where it reports it. Every piece runs
// twice over: a short version inside the test suite (a few dozen cases, seconds), and a long
// one from `./mub reliability`, which sets MUB_RELIABILITY_LONG=1 and collects one row per
// piece into the table it prints (test, tried, failed, lost). Usage:
//   const long kills = mubtest::reliability::tries(12, 1000);
//   ... play, count ...
//   mubtest::reliability::report("crash: SIGKILL during play", kills, failed, lost);
//   EXPECT_EQ(failed, 0);
//
// Environment (all optional):
//   MUB_RELIABILITY_LONG=1       the long counts instead of the short ones
//   MUB_RELIABILITY_SCALE=X      multiplies the long counts (0.1 for a tenth of the run)
//   MUB_RELIABILITY_SEED=N       the seed of every piece's random choices (printed on failure)
//   MUB_RELIABILITY_TABLE=FILE   where report() appends its row, tab-separated
//   MUB_RELIABILITY_JOBS=N       the most games a piece of the long run plays side by side

#include <cstdint>
#include <string>

namespace mubtest::reliability {

// Tells whether this is the long run.
bool longRun();
// Returns `shortCount` in the test suite, or `longCount` scaled by MUB_RELIABILITY_SCALE in
// the long run (at least 1).
long tries(long shortCount, long longCount);
// Returns how many games (or forked workers) a piece plays side by side: `shortCount` in the
// test suite, `longCount` in the long run, there at most MUB_RELIABILITY_JOBS when it is set.
int workers(int shortCount, int longCount);
// Returns the seed for `piece`: MUB_RELIABILITY_SEED (default 1) mixed with the piece's name,
// so pieces do not share their random choices.
std::uint64_t seed(const std::string& piece);
// Appends the row (test, tried, failed, lost, note) to MUB_RELIABILITY_TABLE when it is set,
// and prints it either way. `lost` counts the cases where the player lost something the
// piece promises is kept; `failed` every case that broke any of its rules.
void report(const std::string& test, long tried, long failed, long lost,
            const std::string& note = "");

}  // namespace mubtest::reliability
