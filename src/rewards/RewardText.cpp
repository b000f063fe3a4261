/*
 * Asks the engine's localization extension for the text on each call and caches nothing here.
 */
#include "rewards/RewardText.hpp"

#include "engine/l10n/Localization.hpp"
#include "engine/scene/Engine.hpp"

namespace Mub {

std::string rewardText(engine::Engine& engine, const std::string& term) {
    return engine.extension<engine::Localization>().translate(term);
}

}  // namespace Mub
