#pragma once

// The bank's welcome back: after a long time away it says how long the player was gone and
// what their creatures earned meanwhile, and pays it: as it is, or doubled for watching an
// advertisement ("Bank").
//
// The bank has already been emptied when this opens, so the dialog holds the coins until they
// are paid, and keeps them in the loose settings as well ("BankUnpaid"): a game closed with
// the dialog open, or during its advertisement, offers them again at the next start. A second
// rise of the bank while the dialog is open adds to the coins it holds. Skipping or failing
// the advertisement still pays the single amount.
//
// The component lives on an object that stays active while its dialog (`container`) opens and
// closes, so the payment after an advertisement arrives even though the dialog has closed.
// The double button is usable only while an advertisement is ready; until then the dialog
// keeps asking for one while it is open.

#include <string>

#include "core/Singleton.hpp"
#include "engine/scene/Math.hpp"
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

class BoxBank : public KepaEngine::Tools::Singleton<BoxBank> {
  public:
    // The advertisement placement of the double button.
    static constexpr const char* kPlacement = "Bank";
    // The loose setting holding coins offered and not paid yet.
    static constexpr const char* kUnpaid = "BankUnpaid";

    // The coins offered, in short form.
    engine::Ref<engine::Label> moneyBonus;
    // How long the player was away.
    engine::Ref<engine::Label> awayLabel;
    engine::Ref<engine::Button> btnButtonGetX2;
    engine::Ref<KepaEngine::Tools::UIElement> container;
    // Colour of the double button's caption, taken when the box wakes.
    engine::Color cacheColorTextButtonX2 = engine::Color::white();
    // The coins held for the player, in plain digits.
    std::string cacheMoney = "0";

    // Opens the bank offering `quantity` coins (plain digits) earned during `awaySeconds`
    // (0 when not known); while it is open with coins unpaid, the coins are added to those.
    void show(const std::string& quantity, double awaySeconds = 0.0);
    // Closes the bank and pays the coins.
    void get();
    // Closes the bank and plays the advertisement; pays twice the coins when it was watched to
    // the end, the coins once otherwise.
    void getX2();
    // Tells whether coins are held and not paid yet.
    bool holdsCoins() const { return holding_; }

    // Returns "5h 12m", "45m" or "2d 3h" for `seconds` away; "" below a minute.
    static std::string awayText(double seconds);

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void setDoubleEnabled(bool enabled);
    void watchForAd();
    // Pays `coins`, forgets the held coins and the stored copy.
    void pay(std::string coins);
    // Offers again the coins a closed game left unpaid, once the game is ready.
    engine::Routine offerUnpaid();

    engine::RoutineHandle adWait_;
    bool holding_ = false;
    bool awoken_ = false;
};

}  // namespace Mub
