#pragma once

// The VIP box sells the VIP membership, a store subscription. Subscribing sets the player's
// VIP item to 1 (set, not added: a second subscription leaves it at 1), which starts the VIP
// module: no advertisements, a bonus on crystal packs, doubled income and crystals every
// period; the player is then told in the reward dialog.
//
// The benefit lines are written from the VIP module of the catalogue's VIP item, so what the
// box promises is what the membership gives; without a module they keep the layout's texts.
// The subscribe button shows the store's price; a member sees that the membership runs
// instead (the box's ItemVip switches the two).
//
// A list entry of the VIP item without the list machinery. Main thread only.

#include <string>

#include "engine/scene/Ref.hpp"
#include "ui/BaseItem.hpp"

namespace engine {
class Label;
}  // namespace engine

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class BaseItemGame;

class BoxVip : public KepaEngine::Tools::BaseItem<const BaseItemGame*> {
  public:
    // Title of the reward line shown after subscribing.
    static constexpr const char* kRewardTitle = "vip.rewardTitle";

    // The VIP catalogue item, by its ID.
    std::string item = "Vip";
    // The advertised benefits: the income factor, the crystal bonus, the crystals per period.
    engine::Ref<engine::Label> factor;
    engine::Ref<engine::Label> percent;
    engine::Ref<engine::Label> addDiamond;
    // The store's price of the subscription.
    engine::Ref<engine::Label> price;
    engine::Ref<KepaEngine::Tools::UIElement> container;

    // Returns the VIP catalogue item, or none when the catalogue has no such item.
    const BaseItemGame* vipItem() const;
    // Shows the dialog; it writes the benefits and the price as it opens.
    void show();
    // Asks the store for the subscription; on success closes the dialog, makes the player a
    // member (quantity 1, saved) and says so. A failed or cancelled purchase changes nothing;
    // a purchase already under way is not asked again.
    void subscription();
    // Tells whether a purchase waits for the store's answer.
    bool subscribing() const { return subscribing_; }

  protected:
    void onEnable() override;

  private:
    void subscribed();
    void writeBenefits();

    bool subscribing_ = false;
};

}  // namespace Mub
