/*
 * Turns environment variables, read afresh on each call, into how much a test runs, how widely and
 * from which seed, then prints its result and optionally appends it to a table; the scale and job
 * limits count only in a long run.
 */
#include "ReliabilityRun.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string_view>

namespace mubtest::reliability {

namespace {

// Unset and empty read alike; the view points into the environment's own storage, so nothing is
// copied.
std::string_view env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

bool longRun() {
    return env("MUB_RELIABILITY_LONG") == "1";
}

long tries(long shortCount, long longCount) {
    if (!longRun()) return shortCount;
    double scale = 1.0;
    if (const std::string_view text = env("MUB_RELIABILITY_SCALE"); !text.empty())
        scale = std::strtod(std::string(text).c_str(), nullptr);
    // Written as a negation so that NaN falls back to 1 too, along with zero, negatives and text
    // that is no number.
    if (!(scale > 0.0)) scale = 1.0;
    // Adding 0.5 rounds to nearest: 300 at 0.001 gives 0.8, cut to 0, then raised to 1.
    return std::max(1L, static_cast<long>(static_cast<double>(longCount) * scale + 0.5));
}

int workers(int shortCount, int longCount) {
    if (!longRun()) return shortCount;
    if (const std::string_view text = env("MUB_RELIABILITY_JOBS"); !text.empty()) {
        const long most = std::strtol(std::string(text).c_str(), nullptr, 10);
        // The variable can only lower the count: with 8, a setting of 20 gives 8 and 3 gives 3.
        if (most > 0) return static_cast<int>(std::min<long>(longCount, most));
    }
    return longCount;
}

std::uint64_t seed(const std::string& piece) {
    std::uint64_t base = 1;
    if (const std::string_view text = env("MUB_RELIABILITY_SEED"); !text.empty())
        base = std::strtoull(std::string(text).c_str(), nullptr, 10);
    return base * 0x9E3779B97F4A7C15ULL ^ std::hash<std::string>{}(piece);
}

void report(const std::string& test, long tried, long failed, long lost, const std::string& note) {
    std::printf("[reliability] %s: tried %ld, failed %ld, lost %ld%s%s\n", test.c_str(), tried,
                failed, lost, note.empty() ? "" : "; ", note.c_str());
    std::fflush(stdout);
    const std::string_view table = env("MUB_RELIABILITY_TABLE");
    if (table.empty()) return;
    std::ofstream out{std::string(table), std::ios::app};
    out << test << '\t' << tried << '\t' << failed << '\t' << lost << '\t' << note << '\n';
}

}  // namespace mubtest::reliability
