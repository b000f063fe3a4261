#include "util/ArrayExtension.hpp"

#include "engine/scene/Engine.hpp"

namespace KepaEngine::Tools::ArrayExtension {

int findIndex(const std::vector<std::string>& strings, const std::string& s) {
    for (std::size_t i = 0; i < strings.size(); ++i) {
        if (strings[i] == s) return static_cast<int>(i);
    }
    return 0;
}

engine::Random& currentRandom() {
    // Without an engine (tools, a few tests) shuffles still work, from a fixed seed.
    static engine::Random fallback;
    engine::Engine* current = engine::Engine::current();
    return current ? current->random() : fallback;
}

}  // namespace KepaEngine::Tools::ArrayExtension
