#pragma once

// One prize of the reward roulette as its cell shows it: the item shown and given, the text
// under its picture and the amount given.

#include <string>

namespace Mub {

class BaseItemGame;

struct ItemPackRewardADSInfo {
    // The item shown and given: what a package opens into, or the booster itself; none for a
    // prize that is neither (nothing is given then).
    const BaseItemGame* item = nullptr;
    // Carried for the catalogue's sake; the roulette gives `item`.
    const BaseItemGame* itemClaim = nullptr;
    // The text under the picture ("12K", "30M").
    std::string content;
    // The amount given, in plain digits.
    std::string quantity;
};

}  // namespace Mub
