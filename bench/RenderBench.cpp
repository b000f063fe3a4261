// One offscreen frame as a busy screen draws it: 200 textured quads (creatures, icons, slots)
// and a HUD's worth of labels, at the 540 x 960 default size. Reports frames per second and
// the share of the frame spent inside SDL's drawing (clear and triangles) against our own
// work (letterboxing, vertex conversion, clip and cache bookkeeping, text look-ups).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/log/Log.hpp"
#include "engine/render/OffscreenRenderer.hpp"

namespace {

using engine::Color;
using engine::OffscreenRenderer;
using engine::Rect;
using engine::TextStyle;

// A round, soft-edged sprite like the icons: a disc with an alpha falloff.
std::vector<unsigned char> disc(int size, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> rgba;
    rgba.reserve(static_cast<std::size_t>(size) * size * 4);
    const float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x - c, y - c) / c;
            const float a = d < 0.9f ? 1.0f : (d < 1.0f ? (1.0f - d) * 10.0f : 0.0f);
            rgba.insert(rgba.end(), {r, g, b, static_cast<unsigned char>(a * 255)});
        }
    }
    return rgba;
}

struct Scene {
    OffscreenRenderer renderer;
    std::vector<const engine::Texture*> textures;
    std::vector<std::string> labels;

    Scene() {
        engine::setLogLevel(spdlog::level::off);
        textures.push_back(renderer.createTexture("a", 128, 128, disc(128, 255, 200, 40)));
        textures.push_back(renderer.createTexture("b", 128, 128, disc(128, 230, 90, 200)));
        textures.push_back(renderer.createTexture("c", 160, 160, disc(160, 90, 200, 80)));
        textures.push_back(renderer.createTexture("d", 96, 96, disc(96, 80, 160, 240)));
        for (int i = 0; i < 20; ++i)
            labels.push_back("Mub " + std::to_string(i * 37) + "K");
    }

    void frame(int tick, bool changingCounter) {
        renderer.beginFrame({0.43f, 0.76f, 1, 1});
        for (int i = 0; i < 200; ++i) {
            const float x = -480.0f + static_cast<float>((i * 97) % 960);
            const float y = -880.0f + static_cast<float>((i * 181) % 1760);
            const float size = 100.0f + static_cast<float>(i % 4) * 20.0f;
            renderer.drawTexture(textures[static_cast<std::size_t>(i) % textures.size()],
                                 Rect::fromCenter({x, y}, {size, size}),
                                 {1, 1, 1, i % 5 == 0 ? 0.7f : 1.0f});
        }
        TextStyle style;
        style.size = 44;
        style.outlineWidth = 4;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const auto* t = renderer.text(style, labels[i]);
            if (t == nullptr) continue;
            renderer.drawTexture(
                t, Rect::fromCenter(
                       {i % 2 == 0 ? -300.0f : 300.0f, 880.0f - 90.0f * static_cast<float>(i)},
                       {static_cast<float>(t->width), static_cast<float>(t->height)}));
        }
        if (changingCounter) {
            const auto* t = renderer.text(style, std::to_string(1000000 + tick) + " coins");
            if (t != nullptr) {
                renderer.drawTexture(t,
                                     Rect::fromCenter({0, 900}, {static_cast<float>(t->width),
                                                                 static_cast<float>(t->height)}));
            }
        }
        renderer.endFrame();
    }
};

void runFrames(benchmark::State& state, bool changingCounter) {
    Scene scene;
    scene.renderer.setTiming(true);
    scene.frame(0, changingCounter);  // fill the text cache first, as a running game has
    double sdl = 0.0;
    double total = 0.0;
    int tick = 1;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        scene.frame(tick++, changingCounter);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        sdl += scene.renderer.stats().sdlSeconds;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sdl_share"] = total > 0.0 ? sdl / total : 0.0;
    state.counters["draw_calls"] = scene.renderer.stats().drawCalls;
}

void BM_OffscreenFrame(benchmark::State& state) {
    runFrames(state, false);
}
BENCHMARK(BM_OffscreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with a coin counter that changes every frame: one string rendered per frame.
void BM_OffscreenFrameWithTickingCounter(benchmark::State& state) {
    runFrames(state, true);
}
BENCHMARK(BM_OffscreenFrameWithTickingCounter)->Unit(benchmark::kMillisecond)->UseRealTime();

// One new string rendered and uploaded: what a label costs the first time it shows.
void BM_RenderNewString(benchmark::State& state) {
    Scene scene;
    TextStyle style;
    style.size = 44;
    style.outlineWidth = 4;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.renderer.text(style, std::to_string(i++) + " coins"));
    }
}
BENCHMARK(BM_RenderNewString)->Unit(benchmark::kMicrosecond);

// A cached string looked up again, as every label does every frame.
void BM_CachedStringLookup(benchmark::State& state) {
    Scene scene;
    TextStyle style;
    style.size = 44;
    scene.renderer.text(style, "Collect 12.5K");
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.renderer.text(style, "Collect 12.5K"));
}
BENCHMARK(BM_CachedStringLookup)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
