#pragma once

// The object templates of the map pages: the creature (also worn by eggs) and one merge
// burst per era, tinted in the era's colour, plus the rising coin label.

#include <string>

namespace engine {
class Engine;
}

namespace Mub {

// The template every creature and egg model names.
inline constexpr const char* kCreatureTemplate = "Creature";
// The burst an egg opens with.
inline constexpr const char* kHatchEffectTemplate = "HatchEffect";

// Returns the name of the merge effect template of the era led by `leader`.
std::string mergeEffectTemplate(const std::string& leader);

// Registers "Creature", "CoinJump" and "MergeEffect/<leader>" for every era of the
// catalogue with `engine`'s templates (again, replacing, when called twice).
void registerMapTemplates(engine::Engine& engine);

}  // namespace Mub
