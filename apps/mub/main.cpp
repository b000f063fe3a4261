/*
 * Turns the command line into the window game's options and runs the game with them, its status
 * becoming the process's exit code.
 */
#define SDL_MAIN_HANDLED
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "WindowApp.hpp"

int main(int argc, char** argv) {
    CLI::App cli{"Mub: merge and evolve creatures, in a window"};
    mubapp::AppOptions options;
    std::uint64_t seed = 0;
    std::string saveDir;
    std::string shot;
    cli.add_option("--save-dir", saveDir, "folder of the saves (default: the user's data folder)");
    auto* seedOption =
        cli.add_option("--seed", seed, "seed of the random source (default: from the clock)");
    cli.add_option("--nettime-url", options.netTimeUrl,
                   "net-time server, e.g. http://127.0.0.1:8790 (default: $MUB_NETTIME_URL, "
                   "which ./mub play sets to the time server it starts, else the built-in "
                   "setting)");
    cli.add_option("--width", options.width, "window width in points")->check(CLI::Range(90, 8192));
    cli.add_option("--height", options.height, "window height in points")
        ->check(CLI::Range(160, 8192));
    cli.add_option("--quit-after-frames", options.quitAfterFrames,
                   "quit by itself after this many drawn frames");
    cli.add_option("--screenshot", shot, "write the last drawn frame to this PNG file on quitting");
    // Returns from main on --help or a rejected value, such as --width 50, so nothing below runs.
    CLI11_PARSE(cli, argc, argv);
    // The option wins over the variable; when neither gives an address the string stays empty.
    if (options.netTimeUrl.empty()) {
        if (const char* fromPlay = std::getenv("MUB_NETTIME_URL")) options.netTimeUrl = fromPlay;
    }
    options.saveDirectory = saveDir;
    options.screenshot = shot;
    // Goes by whether the option was given, not by its value, so --seed 0 is a real seed while no
    // --seed leaves the optional empty.
    if (seedOption->count() > 0) options.seed = seed;
    return mubapp::WindowApp(std::move(options)).run(std::cerr);
}
