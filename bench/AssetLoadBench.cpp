// What the loading bar waits for: a labelled group of small JSON catalogue files loaded
// through the asset system (read and parsed on its thread, delivered at the next frame), set
// against the same files read and parsed directly on one thread, the floor it can't beat.
// Also the cost of one translated term, which list dialogs pay for every row they show.
//
// Run:  bench_AssetLoadBench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/assets/AssetManifest.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/l10n/Localization.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"

namespace {

// A scratch content folder with `count` catalogue-sized JSON files labelled "Database".
struct Catalogue {
    explicit Catalogue(int count) {
        folder = std::filesystem::temp_directory_path() /
                 ("mub-bench-assets-" + std::to_string(::getpid()) + "-" + std::to_string(count));
        std::filesystem::create_directories(folder);
        for (int i = 0; i < count; ++i) {
            nlohmann::json item{{"id", "Mub" + std::to_string(i)},
                                {"price", {{"base", "1500"}, {"factor", 1.15}}},
                                {"icons", nlohmann::json::array({{{"State", "Default"}}})},
                                {"description", std::string(200, 'x')}};
            std::string file = "item" + std::to_string(i) + ".json";
            std::ofstream(folder / file) << item.dump();
            files.push_back(file);
        }
    }
    ~Catalogue() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
    std::vector<std::string> files;
};

void BM_LabelGroupThroughAssetSystem(benchmark::State& state) {
    engine::setLogLevel(spdlog::level::off);
    Catalogue catalogue(static_cast<int>(state.range(0)));
    engine::Engine engine;
    auto& assets = engine.extension<engine::AssetSystem>();
    assets.setRoot("content", catalogue.folder);
    assets.setDeterministic(true);
    for (const auto& file : catalogue.files) {
        assets.manifest().add("Database/" + file, "json", file, {"Database"});
    }
    for (auto _ : state) {
        for (const auto& file : catalogue.files)
            assets.release("Database/" + file);
        bool done = false;
        assets.loadLabel("Database", {}, [&](const engine::AssetGroup&) { done = true; });
        engine.tick(1.0 / 60.0);
        if (!done) state.SkipWithError("group not delivered at the next frame");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SameFilesReadDirectly(benchmark::State& state) {
    Catalogue catalogue(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const auto& file : catalogue.files) {
            std::ifstream in(catalogue.folder / file, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            auto parsed = nlohmann::json::parse(bytes.str());
            benchmark::DoNotOptimize(parsed);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TranslateTerm(benchmark::State& state) {
    engine::Localization strings;
    std::unordered_map<std::string, std::string> terms;
    for (int i = 0; i < 2000; ++i)
        terms.emplace("term_" + std::to_string(i), "Text " + std::to_string(i));
    strings.setTerms(std::move(terms));
    const std::string term = "term_1234";
    for (auto _ : state) {
        auto text = strings.translate(term);
        benchmark::DoNotOptimize(text);
    }
}

BENCHMARK(BM_LabelGroupThroughAssetSystem)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SameFilesReadDirectly)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TranslateTerm);

}  // namespace

BENCHMARK_MAIN();
