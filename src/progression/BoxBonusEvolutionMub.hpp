#pragma once

// The evolution bonus: offered after a merge that made a kind close to the end of the zone's
// chain, it takes that creature away, for a watched advertisement ("EvoMub"), and puts an egg
// on the page of the kind two steps further, which hatches into that kind.
//
// The component lives on the dialog's root, with its UIElement; it is enabled exactly while
// the offer is open. The get button is enabled only while an advertisement is ready; while
// none is, the offer keeps asking for one. The creature is named by its instance and page,
// not held, so a creature taken away meanwhile is never touched (the offer then gives
// nothing).

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class CreatureInstanceSaved;
class CreatureItem;
class ItemCreatureUI;

class BoxBonusEvolutionMub : public engine::Component {
  public:
    // The advertisement placement of the offer.
    static constexpr const char* kPlacement = "EvoMub";

    engine::Ref<KepaEngine::Tools::UIElement> container;
    // The kind just made and the kind its egg will hatch.
    engine::Ref<ItemCreatureUI> item1;
    engine::Ref<ItemCreatureUI> item2;
    engine::Ref<engine::Button> btnGet;
    // The zone's egg, shown on the second card.
    engine::Ref<engine::Sprite> eggIcon;
    // The kind the egg hatches.
    const CreatureItem* creatureEvo = nullptr;

    // Opens the offer from `from` to `to` for the creature `record` just made.
    void showBoxEvo(const CreatureItem* from, const CreatureItem* to,
                    const CreatureInstanceSaved* record);
    // Closes the offer and plays the advertisement; a watched one trades the creature for the
    // egg, a skipped one changes nothing.
    void get();
    // Takes the creature `record` off whichever page shows its map, or straight out of the
    // saved world when none does, and tells the bus.
    static void DestroyCreature(CreatureInstanceSaved* record);

    // Returns the creature the offer is for, when it still stands; none otherwise.
    CreatureInstanceSaved* currentMub() const;

  protected:
    void onEnable() override;

  private:
    // Asks for an advertisement; the answer enables the button, or asks again.
    void loadAdvertisement();
    // Puts the egg of `to` on its page and takes the creature away.
    void giveEgg();

    std::string instanceID_;
    std::string mapID_;
    std::string zoneID_;
};

}  // namespace Mub
