#pragma once

// What the driver is told on its command line (see main.cpp for the options).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace mubdriver {

struct DriverOptions {
    // The script to read commands from; empty: standard input.
    std::filesystem::path script;
    // The save folder; empty: the user's data folder.
    std::filesystem::path saveDirectory;
    // The catalogue folder; empty: the shipped one.
    std::filesystem::path catalogueDirectory;
    // Seed of the engine's random source, the same for every start.
    std::uint64_t seed = 0;
    // Wall-clock time at the first start, seconds since 1970 UTC; nothing: the real time now.
    std::optional<double> startTime;
    // A real net-time server ("http://127.0.0.1:8790"); empty: the driver answers itself.
    std::string netTimeUrl;
};

}  // namespace mubdriver
