#pragma once

// The player's words for the reward dialogs' texts.

#include <string>

namespace engine {
class Engine;
}

namespace Mub {

// Returns the current language's text for `term` on `engine`, or the term itself when there
// is none.
std::string rewardText(engine::Engine& engine, const std::string& term);

}  // namespace Mub
