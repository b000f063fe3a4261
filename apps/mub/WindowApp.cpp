#include "WindowApp.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <stdexcept>

#include "engine/assets/AssetSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/SdlAudioDevice.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/OffscreenRenderer.hpp"
#include "engine/render/SdlRenderer.hpp"
#include "engine/render/SdlWindow.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/UiSystem.hpp"
#include "scenes/GameStartup.hpp"
#include "timers/TimeExtension.hpp"
#include "ui/UIElement.hpp"

namespace mubapp {

namespace {

// A frame longer than this (a debugger stop, a stopped process, a dragged window) moves the
// animations only this far, so the game never jumps ahead in one step; the timers still count
// the whole time through the engine's real clock.
constexpr double kLongestFrame = 0.25;
// The game runs at 60 frames a second; without a display that waits for its refresh (a
// virtual one, vsync refused) the loop would otherwise spin a whole core.
constexpr double kTargetFrame = 1.0 / 60.0;

// Returns seconds of a clock that also runs while the machine sleeps (the steady clock stands
// still then), so a laptop closed for an hour gives its timers the hour.
double awakeOrAsleepSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::uint64_t clockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                      std::chrono::system_clock::now().time_since_epoch().count());
}

// Closes the open dialog drawn on top (highest panel depth), as a phone's back button would.
void closeTopDialog(engine::Engine& engine) {
    KepaEngine::Tools::UIElement* top = nullptr;
    int topDepth = 0;
    for (auto* element : engine.findObjectsOfType<KepaEngine::Tools::UIElement>()) {
        const engine::Panel* panel = engine::Panel::find(element->gameObject());
        const int depth = panel ? panel->depth() : 0;
        if (top == nullptr || depth >= topDepth) {
            top = element;
            topDepth = depth;
        }
    }
    if (top != nullptr) top->close();
}

void handleWindowEvent(engine::Engine& engine, const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine.applicationFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A finger that was down when the window lost the mouse never comes up here.
            engine::InputSystem::of(engine).cancel();
            engine.applicationFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            engine.applicationPause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            engine.applicationPause(false);
            break;
        default:
            break;
    }
}

}  // namespace

bool WindowApp::displayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

int WindowApp::run(std::ostream& errors) {
    constexpr const char* kNoWindow =
        "mub: there is no display to open the game window on{}; the game runs headless with "
        "\"./mub driver\" (see docs/driver.md)\n";
    if (!displayAvailable()) {
        errors << fmt::format(kNoWindow, " (neither DISPLAY nor WAYLAND_DISPLAY is set)")
               << std::flush;
        return 1;
    }
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::SdlRenderer> renderer;
    try {
        engine::SdlWindow::Options windowOptions;
        windowOptions.width = options_.width;
        windowOptions.height = options_.height;
        window = std::make_unique<engine::SdlWindow>(windowOptions);
        renderer = std::make_unique<engine::SdlRenderer>(window->handle());
    } catch (const std::exception& e) {
        errors << fmt::format(kNoWindow, fmt::format(" ({})", e.what())) << std::flush;
        return 1;
    }

    if (!options_.netTimeUrl.empty())
        KepaEngine::Tools::TimeExtension::setNetTimeUrl(options_.netTimeUrl);

    int status = 0;
    {
        engine::Engine engine;
        engine.random().seed(options_.seed ? *options_.seed : clockSeed());
        if (auto speaker = engine::SdlAudioDevice::open())
            engine::AudioSystem::of(engine).setDevice(std::move(speaker));
        auto& assets = engine.extension<engine::AssetSystem>();
        renderer->setAssets(&assets);
        engine::UiSystem::of(engine).setRenderer(renderer.get());

        Mub::GameStartOptions start;
        start.saveDirectory = options_.saveDirectory;
        start.generatedDirectory = MUB_GENERATED_DIR;
        // The remote configuration comes from the same services server as the net time.
        start.servicesUrl = KepaEngine::Tools::TimeExtension::netTimeUrl();
        const Mub::CatalogueReport report = Mub::GameStartup::start(engine, start);
        if (!report.empty()) {
            errors << "mub: the catalogue is broken, the game does not start:\n"
                   << report.text() << std::flush;
            engine::UiSystem::of(engine).setRenderer(nullptr);
            return 1;
        }

        engine::InputSystem& input = engine::InputSystem::of(engine);
        double last = awakeOrAsleepSeconds();
        std::int64_t drawn = 0;
        bool running = true;
        while (running) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                switch (event.type) {
                    case SDL_QUIT:
                        running = false;
                        break;
                    case SDL_MOUSEBUTTONDOWN:
                        if (event.button.button == SDL_BUTTON_LEFT)
                            input.press(
                                renderer->windowToReference(static_cast<float>(event.button.x),
                                                            static_cast<float>(event.button.y)));
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (event.button.button == SDL_BUTTON_LEFT)
                            input.release(
                                renderer->windowToReference(static_cast<float>(event.button.x),
                                                            static_cast<float>(event.button.y)));
                        break;
                    case SDL_MOUSEMOTION:
                        input.move(renderer->windowToReference(static_cast<float>(event.motion.x),
                                                               static_cast<float>(event.motion.y)));
                        break;
                    case SDL_KEYDOWN:
                        if (event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0)
                            closeTopDialog(engine);
                        break;
                    case SDL_WINDOWEVENT:
                        handleWindowEvent(engine, event.window);
                        break;
                    default:
                        break;
                }
            }
            const auto now = std::chrono::steady_clock::now();
            const double stamp = awakeOrAsleepSeconds();
            const double elapsed = stamp - last;
            last = stamp;
            engine.tick(std::min(elapsed, kLongestFrame), elapsed);
            ++drawn;
            if (options_.quitAfterFrames > 0 && drawn >= options_.quitAfterFrames) running = false;
            const double spent =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count();
            if (running && spent < kTargetFrame)
                SDL_Delay(static_cast<Uint32>((kTargetFrame - spent) * 1000.0));
        }

        if (!options_.screenshot.empty()) {
            // The window's own pixels are the display server's; the same frame is drawn again
            // offscreen at the window's size instead.
            int width = 0;
            int height = 0;
            SDL_GetWindowSize(window->handle(), &width, &height);
            engine::OffscreenRenderer shot(width, height);
            shot.setAssets(&assets);
            engine::UiSystem::of(engine).setRenderer(&shot);
            engine::UiSystem::of(engine).draw();
            if (!shot.savePng(options_.screenshot)) status = 1;
            engine::UiSystem::of(engine).setRenderer(renderer.get());
        }
        // The quit notice saves the game; the teardown that follows saves once more.
        engine.applicationQuit();
        engine::UiSystem::of(engine).setRenderer(nullptr);
        renderer->setAssets(nullptr);
    }
    return status;
}

}  // namespace mubapp
