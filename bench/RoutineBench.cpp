// How long one frame takes to resume 10 000 routines that each wait for the next frame (a page
// full of creatures with their coin and wander routines is a few hundred), against the same
// number of plain indirect calls measured in the same run.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Routine.hpp"
#include "engine/scene/SceneObject.hpp"

namespace {

constexpr int kRoutines = 10'000;
constexpr int kRoutinesPerObject = 100;

class Looper : public engine::Component {
  public:
    long resumes = 0;
    engine::Routine everyFrame() {
        for (;;) {
            co_await engine::nextFrame();
            ++resumes;
        }
    }
};

void BM_ResumeTenThousandRoutines(benchmark::State& state) {
    engine::setLogLevel(spdlog::level::off);
    engine::Engine e;
    std::vector<Looper*> loopers;
    for (int o = 0; o < kRoutines / kRoutinesPerObject; ++o) {
        auto* l = e.activeScene().createObject("creature")->addComponent<Looper>();
        for (int r = 0; r < kRoutinesPerObject; ++r)
            l->startRoutine(l->everyFrame());
        loopers.push_back(l);
    }
    e.tick(1.0 / 60.0);  // starts and first resumes out of the way
    for (auto _ : state)
        e.tick(1.0 / 60.0);
    long total = 0;
    for (Looper* l : loopers)
        total += l->resumes;
    benchmark::DoNotOptimize(total);
    state.counters["routines"] = kRoutines;
    state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_ResumeTenThousandRoutines)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Reference: the same count of calls through std::function, the floor any scheduler pays.
void BM_ReferenceTenThousandCalls(benchmark::State& state) {
    long counter = 0;
    std::vector<std::function<void()>> calls(kRoutines, [&counter] { ++counter; });
    for (auto _ : state) {
        for (auto& c : calls)
            c();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_ReferenceTenThousandCalls)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
