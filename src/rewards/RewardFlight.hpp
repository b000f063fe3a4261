#pragma once

// How the chance screens (the reward roulette, the magic case) hand over a prize: a picture of
// it swells in the middle of the screen and shrinks away to where the prize lives, its counter
// or the object that declares itself its home, and the prize is given as it arrives. A
// creature is put on its page at once, in the zone's egg, and the egg flies to the page's tab.
//
// Flights are drawn under `layer`, an object that outlives the screen that started them (the
// screen may close while they fly). A prize is never lost to a flight cut short: if the flying
// picture goes before it arrives (its scene closing), the prize is given then.

#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Math.hpp"

namespace engine {
class SceneObject;
}

namespace Mub {

class BaseItemGame;
class CreatureInstanceSaved;
class CreatureItem;

class RewardFlight {
  public:
    // Seconds the picture swells, then seconds it shrinks on its way home.
    static constexpr double kSwellSeconds = 0.5;
    static constexpr double kFlySeconds = 0.5;
    // The box the flying picture is fitted into, before it swells to twice that.
    static constexpr float kPictureBox = 200.0f;

    // Gives `quantity` (amount text) of `item` as a prize: a creature at once, onto its page
    // in the chosen zone's egg, flying its egg to the page's tab; anything else flies to its
    // home and is claimed through the game manager (payment kind normal) when it gets there.
    // None, or a creature with no page in the zone, gives nothing (logged).
    static void claimItem(engine::SceneObject& layer, const BaseItemGame* item,
                          const std::string& quantity);
    // As above, the picture (or the egg) setting off from the world point `from` (where the
    // prize was shown) instead of the middle of `layer`.
    static void claimItem(engine::SceneObject& layer, const BaseItemGame* item,
                          const std::string& quantity, engine::Vec3 from);

    // Flies `item`'s picture (its "X4" one for a super-income boost while the income is
    // doubled) from the middle of `layer` to its home, or shrinks it in place when it has none,
    // then calls `onComplete` (also when the picture goes first). Without a picture
    // `onComplete` runs at once.
    static void AddModelItemClaim(engine::SceneObject& layer, const BaseItemGame& item,
                                  std::function<void()> onComplete,
                                  std::optional<engine::Vec3> from = std::nullopt);

    // Flies the model of the egg `record` (its kind as the catalogue has it) from the middle of
    // `layer` to the tab of its page, once the model has loaded, and marks its kind unlocked in
    // the player's creature records. Nothing flies when the kind has no model.
    static void addCreatureObject(engine::SceneObject& layer, const CreatureInstanceSaved& record,
                                  std::optional<engine::Vec3> from = std::nullopt);

    // Puts a new egg holding `creature` on the creature's page in the chosen zone, as the
    // creature shop does (the zone's "Default" egg, the next instance ID), without looking at
    // the page's room, and raises the new-creature event (not by hand). Returns the record,
    // or none (logged) when the zone has no egg or no such page.
    static CreatureInstanceSaved* placeCreature(const CreatureItem& creature);

  private:
    static void giveWithFlight(engine::SceneObject& layer, const BaseItemGame* item,
                               const std::string& quantity, std::optional<engine::Vec3> from);
};

}  // namespace Mub
