#pragma once

// Small game-wide helpers of Mub, and the creature shop's price rule.
//
// The creature price climbs with the creature's rank in its tree, with the zone and with how
// often the player bought that creature in that zone and way. Its float steps are part of the
// game's balance and are kept bit for bit: the Zone1 growth constant is a single-precision
// 2.82 raised in double precision, a zone's growth factor q^rank x 100 is a single-precision
// value truncated to a 32-bit integer (saturating), and the discount factor (1 - d) x 100 is
// computed in single precision and truncated, so a 0.6 discount leaves 39 %, not 40 %.

#include <string_view>

namespace Mub {

class BigAmount;

class MubUltis {
  public:
    // Stops every tween named `id` that is running in the current engine, without completing
    // it; does nothing when none is running or there is no engine.
    static void KillTween(std::string_view id);

    // Returns the price of the next creature bought: `indexWay` 0 in coins (after the
    // creature discount), any other value in crystals; `numberBought` is how often that way
    // bought it in `zone` (the zone ID), `rank` the creature's depth in its tree, `ownIncome`
    // its income per second in the zone (the base of a first creature), `firstIncome` the
    // income of "Mub1" there (the base of the others) and `discount` the creature discount
    // fraction. Never negative. The creature shop reads these from the running game
    // (BoxShopCreature::calculateCreaturePrice).
    static BigAmount creaturePrice(int indexWay, int numberBought, int rank, std::string_view zone,
                                   const BigAmount& ownIncome, const BigAmount& firstIncome,
                                   float discount);
};

}  // namespace Mub
