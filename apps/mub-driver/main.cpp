// mub-driver: the whole game, headless, on a virtual clock at 60 frames a second, played one
// command a line from a script or standard input, one JSON answer a line on standard output.
// The log goes to standard error. Commands and answers: docs/driver.md.
//
// Usage: mub-driver [--script FILE] [--save-dir DIR] [--seed N] [--catalogue DIR]
//                   [--start-time SECONDS] [--nettime-url URL] [--log LEVEL] [--check]
// Exit status: 0 after quit or the end of the script; 1 when the catalogue is broken (the
// report on standard error, or on standard output for --check); 2 when the script cannot be
// read or the driver itself fails; other values for options the command line refuses.

#include <CLI/CLI.hpp>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "Driver.hpp"
#include "data/catalogue/CatalogueLoader.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "engine/log/Log.hpp"

namespace {

int checkCatalogue(const std::filesystem::path& directory) {
    const std::filesystem::path folder =
        directory.empty() ? Mub::GameDatabase::defaultDirectory() : directory;
    const std::string report = Mub::validateCatalogue(folder);
    if (report.empty()) {
        std::cout << "catalogue " << folder.string() << ": no issues\n";
        return 0;
    }
    std::cout << report;
    if (report.back() != '\n') std::cout << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    mubdriver::DriverOptions options;
    std::string script;
    std::string saveDir;
    std::string catalogue;
    std::optional<double> startTime;
    std::string logLevel = "warn";
    bool check = false;

    CLI::App app{"mub-driver: the game, headless, played one command a line (docs/driver.md)"};
    app.add_option("--script", script, "Read commands from this file instead of standard input");
    app.add_option("--save-dir", saveDir, "Save folder (default: the user's data folder)");
    app.add_option("--seed", options.seed, "Seed of the game's random source")
        ->capture_default_str();
    app.add_option("--catalogue", catalogue, "Catalogue folder (default: the shipped one)");
    app.add_option("--start-time", startTime,
                   "Wall-clock time at start, seconds since 1970 UTC (default: now)")
        ->check(CLI::Range(0.0, 253402300799.0));
    app.add_option("--nettime-url", options.netTimeUrl,
                   "Ask this net-time server (http://host:port) instead of answering the game "
                   "with the driver's own simulated net time");
    app.add_option("--log", logLevel, "Lowest log level written to standard error")
        ->capture_default_str()
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));
    app.add_flag("--check", check,
                 "Check the catalogue, print the report; exit 0 when it is clean, 1 otherwise");
    CLI11_PARSE(app, argc, argv);

    engine::setLogLevel(spdlog::level::from_str(logLevel));
    options.script = script;
    options.saveDirectory = saveDir;
    options.catalogueDirectory = catalogue;
    options.startTime = startTime;

    try {
        if (check) return checkCatalogue(options.catalogueDirectory);

        std::ifstream file;
        if (!options.script.empty()) {
            file.open(options.script);
            if (!file) {
                std::cerr << "mub-driver: cannot read " << options.script.string() << "\n";
                return 2;
            }
        }
        std::istream& in = options.script.empty() ? std::cin : file;

        mubdriver::Driver driver(options);
        if (!driver.start(std::cerr)) return 1;
        return driver.run(in, std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "mub-driver: " << error.what() << "\n";
        return 2;
    }
}
