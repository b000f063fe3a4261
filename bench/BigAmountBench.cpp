// Big-integer backends for amounts, measured side by side: GMP's mpz_class, Boost's cpp_int
// and our BigAmount (which wraps the chosen one), for the operations an idle economy does all
// day — parse saved text, add income, multiply by a factor, take a percentage (÷ 100) and
// print for the HUD — at 10, 30 and 60 digits, the range amounts reach over a long game.
//
// Run:  bench_BigAmountBench --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
// After the usual table it prints one summary line per operation and size: the median CPU
// time of each backend and the ratios cpp_int / GMP and BigAmount / GMP.

#include <benchmark/benchmark.h>
#include <gmpxx.h>

#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "economy/BigAmount.hpp"

namespace {

using boost::multiprecision::cpp_int;
using Mub::BigAmount;

const int kDigitCounts[] = {10, 30, 60};

// Returns `digits` decimal digits drawn from a fixed generator, so every run sees the same
// numbers; the first digit is never 0.
std::string makeDigits(int digits, std::uint32_t seed) {
    std::string text;
    std::uint32_t state = seed;
    for (int i = 0; i < digits; ++i) {
        state = state * 1664525u + 1013904223u;
        const int digit = static_cast<int>((state >> 24) % 10);
        text.push_back(static_cast<char>('0' + (i == 0 && digit == 0 ? 7 : digit)));
    }
    return text;
}

struct Gmp {
    using T = mpz_class;
    static T parse(const std::string& text) { return T(text); }
    static std::string format(const T& value) { return value.get_str(); }
};

struct Boost {
    using T = cpp_int;
    static T parse(const std::string& text) { return T(text); }
    static std::string format(const T& value) { return value.str(); }
};

struct Amount {
    using T = BigAmount;
    static T parse(const std::string& text) { return BigAmount(text); }
    static std::string format(const T& value) { return value.toString(); }
};

template <class B>
void parseBench(benchmark::State& state) {
    const std::string text = makeDigits(static_cast<int>(state.range(0)), 1);
    for (auto _ : state) {
        auto value = B::parse(text);
        benchmark::DoNotOptimize(value);
    }
}

// The result lives outside the loop, as a running total in the game does, so a backend that
// reuses its storage gets the credit for it.
template <class B>
void addBench(benchmark::State& state) {
    const auto a = B::parse(makeDigits(static_cast<int>(state.range(0)), 1));
    const auto b = B::parse(makeDigits(static_cast<int>(state.range(0)), 2));
    typename B::T result;
    for (auto _ : state) {
        result = a + b;
        benchmark::DoNotOptimize(result);
    }
}

template <class B>
void multiplyBench(benchmark::State& state) {
    const auto a = B::parse(makeDigits(static_cast<int>(state.range(0)), 1));
    const auto b = B::parse(makeDigits(static_cast<int>(state.range(0)), 2));
    typename B::T result;
    for (auto _ : state) {
        result = a * b;
        benchmark::DoNotOptimize(result);
    }
}

template <class B>
void divideBench(benchmark::State& state) {
    const auto a = B::parse(makeDigits(static_cast<int>(state.range(0)), 1));
    typename B::T result;
    for (auto _ : state) {
        result = a / 100;
        benchmark::DoNotOptimize(result);
    }
}

template <class B>
void formatBench(benchmark::State& state) {
    const auto a = B::parse(makeDigits(static_cast<int>(state.range(0)), 1));
    for (auto _ : state) {
        auto text = B::format(a);
        benchmark::DoNotOptimize(text);
    }
}

struct Operation {
    const char* name;
    void (*gmp)(benchmark::State&);
    void (*boost)(benchmark::State&);
    void (*amount)(benchmark::State&);
};

const Operation kOperations[] = {
    {"parse", parseBench<Gmp>, parseBench<Boost>, parseBench<Amount>},
    {"add", addBench<Gmp>, addBench<Boost>, addBench<Amount>},
    {"multiply", multiplyBench<Gmp>, multiplyBench<Boost>, multiplyBench<Amount>},
    {"divide100", divideBench<Gmp>, divideBench<Boost>, divideBench<Amount>},
    {"format", formatBench<Gmp>, formatBench<Boost>, formatBench<Amount>},
};

// Keeps the console table and remembers, per benchmark name, the median CPU time in ns (or the
// first run's time when no repetitions were asked for).
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.function_name + "/" + run.run_name.args;
            const double ns =
                run.GetAdjustedCPUTime() * (1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit));
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_[name] = ns;
            } else if (run.run_type == Run::RT_Iteration) {
                singles_.emplace(name, ns);
            }
        }
    }

    // Prints one line per operation and size, and the geometric mean of each ratio.
    void printSummary() const {
        std::printf("\n%-10s %6s %12s %12s %12s %14s %16s\n", "operation", "digits", "gmp ns",
                    "cpp_int ns", "BigAmount ns", "cpp_int/gmp", "BigAmount/gmp");
        double logBoost = 0;
        double logAmount = 0;
        int count = 0;
        for (const auto& op : kOperations) {
            for (int digits : kDigitCounts) {
                const std::string suffix = "/" + std::to_string(digits);
                const double gmp = find(std::string(op.name) + "/gmp" + suffix);
                const double boost = find(std::string(op.name) + "/cpp_int" + suffix);
                const double amount = find(std::string(op.name) + "/BigAmount" + suffix);
                if (gmp <= 0 || boost <= 0 || amount <= 0) continue;
                std::printf("%-10s %6d %12.1f %12.1f %12.1f %14.2f %16.2f\n", op.name, digits, gmp,
                            boost, amount, boost / gmp, amount / gmp);
                logBoost += std::log(boost / gmp);
                logAmount += std::log(amount / gmp);
                ++count;
            }
        }
        if (count > 0) {
            std::printf("geometric mean of ratios: cpp_int/gmp %.2f, BigAmount/gmp %.2f\n",
                        std::exp(logBoost / count), std::exp(logAmount / count));
        }
    }

  private:
    double find(const std::string& name) const {
        if (const auto it = medians_.find(name); it != medians_.end()) return it->second;
        if (const auto it = singles_.find(name); it != singles_.end()) return it->second;
        return 0.0;
    }

    std::map<std::string, double> medians_;
    std::map<std::string, double> singles_;  // first run of each, kept when there is no median
};

}  // namespace

int main(int argc, char** argv) {
    for (const auto& op : kOperations) {
        const std::pair<const char*, void (*)(benchmark::State&)> backends[] = {
            {"gmp", op.gmp}, {"cpp_int", op.boost}, {"BigAmount", op.amount}};
        for (const auto& [backend, fn] : backends) {
            auto* bench =
                benchmark::RegisterBenchmark((std::string(op.name) + "/" + backend).c_str(), fn);
            for (int digits : kDigitCounts)
                bench->Arg(digits);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
