#pragma once

// The evolution pack: an in-app purchase, offered in every zone but the first while the zone
// is still on its first kinds, that gives the zone its first twelve kinds at once, lets the
// player choose the era after the twelfth and opens the zone's second and third pages.
//
// The component lives on the dialog's root, with its UIElement. The pack is bought once per
// zone (the stored flag "Evolution" + zone ID; the HUD hides its button from then on). A zone
// with fewer than three pages cannot take it and is never offered it.

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Label;
}

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class CreatureItem;

class BoxEvolutionPack : public engine::Component {
  public:
    // The kind whose children are the eras to choose from, and the kinds the pack gives.
    static constexpr const char* kBranchKind = "Mub12";
    static constexpr int kKindsGiven = 12;
    // The leader of every zone's second page.
    static constexpr const char* kMiddleLeader = "Mub7";

    engine::Ref<KepaEngine::Tools::UIElement> container;
    // The store product (a catalogue item ID; the store is asked in lower case).
    std::string packID = "EvolutionPack";
    engine::Ref<engine::Label> pricelbl;

    // Asks the store for the pack and closes the dialog; a completed purchase gives it.
    void buy();
    // Gives the pack to the chosen zone: the kinds, the era choice and the two pages.
    void givePack();

    // Tells whether `zoneID` has the three pages the pack opens.
    static bool canTake(const std::string& zoneID);
    // Returns the flag that tells the pack was bought in `zoneID`.
    static std::string boughtKey(const std::string& zoneID) { return "Evolution" + zoneID; }

  protected:
    void onEnable() override;

  private:
    // The era after the twelfth kind was chosen: the pages open and its leader arrives.
    void eraChosen(const std::string& zoneID, const CreatureItem* leader);
};

}  // namespace Mub
