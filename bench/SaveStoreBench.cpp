// How long a save of every file takes: five files of 200 records each, the size of a
// well-played game, written atomically (temporary file, sync, rename, folder sync, backup),
// before the call returns and, with background writes, as the main thread sees it.
// The reference is the same bytes written plainly with no safety at all, measured in the
// same run, so the cost of the safety shows as a ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/Log.hpp"
#include "engine/save/KeyValueFile.hpp"
#include "engine/save/SaveStore.hpp"
#include "support/TempDir.hpp"

using mubtest::TempDir;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::vector<std::string> kFiles{"Inventory.es", "WordData.es", "CreatureInfo.es",
                                      "TimeData.es3", "MubMiscInfo.es"};
constexpr int kRecords = 200;

// A record shaped like a saved creature: ids, place on its page, a big amount, a timer.
json record(int i) {
    return {{"instanceID", std::to_string(1000 + i)},
            {"itemID", "Mub" + std::to_string(i % 102 + 1)},
            {"zoneID", "Zone" + std::to_string(i % 6 + 1)},
            {"mapIndex", i % 5},
            {"position", {{"x", (i * 37 % 1080) - 540.0}, {"y", (i * 53 % 1920) - 960.0}}},
            {"QuantityBig", "98765432109876543210" + std::to_string(i)},
            {"EmptySlot", false},
            {"timer",
             {{"id", "[Restore]Zone1/Egg" + std::to_string(i)},
              {"destinyIfHave", 300.0},
              {"counterTime", i * 1.25},
              {"pause", false}}}};
}

void fill(engine::SaveStore& store) {
    json records = json::array();
    for (int i = 0; i < kRecords; ++i)
        records.push_back(record(i));
    for (const std::string& file : kFiles)
        store.save("Data", records, file);
}

void BM_SaveEveryFile(benchmark::State& state) {
    engine::setLogLevel(spdlog::level::warn);
    TempDir folder;
    engine::SaveStore store(folder.path());
    fill(store);
    for (auto _ : state) {
        for (const std::string& file : kFiles) {
            if (!store.storeCachedFile(file)) state.SkipWithError("write failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kFiles.size()));
}
BENCHMARK(BM_SaveEveryFile)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly();

// The same save with background writes on: what the frame pays is formatting the text and
// queuing it; the writer thread does the syncs.
void BM_SaveEveryFileInBackground(benchmark::State& state) {
    engine::setLogLevel(spdlog::level::warn);
    TempDir folder;
    engine::SaveStore store(folder.path());
    store.setBackgroundWrites(true);
    fill(store);
    for (auto _ : state) {
        for (const std::string& file : kFiles)
            store.storeCachedFile(file);
        state.PauseTiming();
        if (!store.flush()) state.SkipWithError("write failed");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveEveryFileInBackground)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly();

// Reference: the same text written straight over each file, no temporary, sync or backup.
void BM_PlainWriteReference(benchmark::State& state) {
    TempDir folder;
    engine::SaveStore store(folder.path());
    fill(store);
    std::vector<std::string> texts;
    for (const std::string& file : kFiles) {
        engine::KeyValueFile contents;
        contents.set("Data", *store.loadValue("Data", file));
        texts.push_back(contents.toText());
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < kFiles.size(); ++i) {
            std::ofstream(folder.path() / kFiles[i], std::ios::binary) << texts[i];
        }
    }
}
BENCHMARK(BM_PlainWriteReference)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly();

// Turning the cached files into text: the part of a save that is pure CPU.
void BM_FormatEveryFile(benchmark::State& state) {
    TempDir folder;
    engine::SaveStore store(folder.path());
    fill(store);
    engine::KeyValueFile contents;
    contents.set("Data", *store.loadValue("Data", kFiles[0]));
    for (auto _ : state) {
        for (std::size_t i = 0; i < kFiles.size(); ++i) {
            benchmark::DoNotOptimize(contents.toText());
        }
    }
}
BENCHMARK(BM_FormatEveryFile)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly();

// Reading every file back into the cache, as the game does at start.
void BM_CacheEveryFile(benchmark::State& state) {
    TempDir folder;
    engine::SaveStore store(folder.path());
    fill(store);
    for (const std::string& file : kFiles)
        store.storeCachedFile(file);
    for (auto _ : state) {
        for (const std::string& file : kFiles) {
            if (!store.cacheFile(file)) state.SkipWithError("read failed");
        }
    }
}
BENCHMARK(BM_CacheEveryFile)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
