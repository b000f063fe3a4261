#pragma once

// More gold for watching an advertisement ("MoreGold"): the income doubled for 3 hours, or,
// while a boost of 2 or more already runs, quadrupled for 3 minutes.
//
// The offer is worked out each time the dialog opens; its button is usable only while an
// advertisement is ready, and the dialog keeps asking for one while it is open. The boost is
// given only for an advertisement watched to the end. The component sits on the dialog's root,
// so it wakes with the dialog; its answer from the advertisement arrives after the dialog has
// closed and needs nothing of it but the factor chosen.

#include "core/Singleton.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class BoxMoreGold : public KepaEngine::Tools::Singleton<BoxMoreGold> {
  public:
    // The advertisement placement of the button.
    static constexpr const char* kPlacement = "MoreGold";

    // "earn x2 gold!"
    engine::Ref<engine::Label> factor1;
    // "x2"
    engine::Ref<engine::Label> factor2;
    // "3H 0M"
    engine::Ref<engine::Label> time1;
    // "For 3 Hours!"
    engine::Ref<engine::Label> time2;
    engine::Ref<engine::Button> btnGet;
    engine::Ref<KepaEngine::Tools::UIElement> container;
    // The income factor on offer: 2, or 4 while a boost of 2 or more runs.
    float factor = 1.0f;

    // Returns the seconds the boost of `offered` lasts: 3 hours for 2, 3 minutes for 4.
    static double secondsFor(float offered);

    // Closes the dialog and plays the advertisement; a watched one starts the boost.
    void getGold();

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void setButtonEnabled(bool enabled);
};

}  // namespace Mub
