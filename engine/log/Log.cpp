/*
 * Builds the logger in a function-local static, so concurrent first calls still create it once and
 * code running during static initialisation can log.
 */
#include "engine/log/Log.hpp"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine {

spdlog::logger& log() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto made = spdlog::stderr_color_mt("mub");
        made->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        return made;
    }();
    return *logger;
}

void setLogLevel(spdlog::level::level_enum level) {
    log().set_level(level);
}

}  // namespace engine
