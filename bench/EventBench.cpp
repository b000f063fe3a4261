// How long one raise of an event takes with the ten or so receivers a busy frame has.
#include <benchmark/benchmark.h>

#include <array>

#include "core/GameEvents.hpp"
#include "core/KpEventManager.hpp"

namespace {

using KepaEngine::Tools::KpEventListener;
using KepaEngine::Tools::KpEventManager;

struct Counter : KpEventListener<Mub::TimeEvent> {
    void OnKpEvent(Mub::TimeEvent e) override { benchmark::DoNotOptimize(e.timeInfo); }
};

void BM_RaiseToTenListeners(benchmark::State& state) {
    std::array<Counter, 10> listeners;
    for (Counter& c : listeners)
        KpEventManager::AddListener<Mub::TimeEvent>(&c);
    const Mub::TimeEvent event{};
    for (auto _ : state)
        KpEventManager::TriggerEvent(event);
    for (Counter& c : listeners)
        KpEventManager::RemoveListener<Mub::TimeEvent>(&c);
}
BENCHMARK(BM_RaiseToTenListeners)->Repetitions(9)->ReportAggregatesOnly(true);

// The same raise when nobody listens: the cost a sender pays for an unheard event.
void BM_RaiseToNobody(benchmark::State& state) {
    const Mub::TimeEvent event{};
    for (auto _ : state)
        KpEventManager::TriggerEvent(event);
}
BENCHMARK(BM_RaiseToNobody)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
