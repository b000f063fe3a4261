/*
 * Converts the system clock's time since its epoch into seconds with fractions.
 */
#include "engine/scene/WallClock.hpp"

#include <chrono>

namespace engine {

double SystemWallClock::nowSeconds() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
