#pragma once

// The magic case's preview: every prize the case can hold, and the button that opens it for
// an advertisement ("MagicCase"). The button works only while an advertisement is loaded;
// while none is, the preview asks for one, and asks again each time a load gives up, for as
// long as it is open, telling the player which it is doing. An advertisement watched to the
// end opens the case; one skipped (or none shown) opens nothing.
//
// The component sits on the preview's root, so it wakes and sleeps with the preview; the
// answer of the advertisement comes after the preview has closed and needs only the case.

#include <string>

#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"
#include "rewards/ItemPackageContainUI.hpp"
#include "ui/BaseNormalBox.hpp"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class BaseItemGame;

class BoxMagicCaseContain
    : public KepaEngine::Tools::BaseNormalBox<ItemPackageContainUI, const BaseItemGame*> {
  public:
    // The advertisement placement that pays for an opening.
    static constexpr const char* kPlacement = "MagicCase";

    engine::Ref<engine::Button> btnOpen;
    engine::Ref<KepaEngine::Tools::UIElement> container;
    // Says whether an advertisement is being fetched or none could be found.
    engine::Ref<engine::Label> adState;
    // The case the button opens.
    engine::Ref<KepaEngine::Tools::UIElement> boxMagicCase;

    // Closes the preview and plays the advertisement; one watched to the end opens the case.
    void showBoxMagicCase();
    // Asks for an advertisement until one loads (or the preview closes), then frees the button.
    void loadAds();
    // Tells whether the open button can be pressed now.
    bool openReady() const;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void setOpenEnabled(bool enabled);
    void setAdState(const std::string& term);

    engine::RoutineHandle adWait_;
};

}  // namespace Mub
