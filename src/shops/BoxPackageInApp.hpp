#pragma once

// The starter kit: a package sold for real money for a limited time. The first time it is
// shown in a zone a 24-hour timer starts for it there ("[Package]" + item + "/" + zone,
// removed by itself when it runs out); while it runs the HUD keeps an icon that opens the
// offer again and the dialog counts the time down. Buying it opens the package, shows what
// was inside and ends the offer; running out ends it too, closing the dialog if it is open.
// Shown again in a zone whose offer ended, it starts a new 24 hours.
//
// The component sits on the dialog's root, so it follows the offer's timer only while the
// dialog is open. A purchase that fails or is cancelled changes nothing.

#include <string>
#include <vector>

#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "core/Singleton.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class CreatureItem;
class ShopItemInfo;

class BoxPackageInApp : public KepaEngine::Tools::Singleton<BoxPackageInApp>,
                        public KepaEngine::Tools::KpEventListener<TimeEvent>,
                        public KepaEngine::Tools::KpEventListener<RemoveTimeEvent> {
  public:
    // Prefix of the offer timers; the HUD finds them by it.
    static constexpr const char* kTimerPrefix = "[Package]";
    // Seconds an offer lasts in a zone.
    static constexpr double kOfferSeconds = 86400.0;
    // State of the package's model shown in the dialog.
    static constexpr const char* kModelState = "Box";

    // Holds the countdown (its first label).
    engine::Ref<engine::SceneObject> boxTime;
    // The store's price of the package ("" when the store does not list it).
    engine::Ref<engine::Label> price;
    engine::Ref<engine::Label> namePackage;
    engine::Ref<KepaEngine::Tools::UIElement> container;
    // Where the package's model is shown.
    engine::Ref<engine::SceneObject> attachMent;
    // Shown while a purchase is under way.
    engine::Ref<engine::SceneObject> loading;
    // Where the package's contents are listed, one cell each made from contentTemplate.
    engine::Ref<engine::SceneObject> contents;
    std::string contentTemplate;
    // The offer shown (a catalogue row, not owned).
    const ShopItemInfo* _info = nullptr;
    // Not set by this dialog.
    const CreatureItem* _creature = nullptr;
    // The offer timer this dialog follows.
    std::string listentTime;

    // Returns the timer id of the offer of `itemID` in `zoneID`.
    static std::string timerID(const std::string& itemID, const std::string& zoneID);
    // Returns how the time left reads: "1H 2M 5S" (3725 s); the hours below a day, except
    // that a whole day left reads "24H 0M 0S" rather than wrapping to nothing.
    static std::string countdownText(double secondsLeft);

    // Opens the offer `info` in the chosen zone, starting its 24 hours (and the HUD's icon)
    // unless they already run. Nothing without a sold item or a game manager.
    void showData(const ShopItemInfo& info);
    // Asks the store for the package; on success opens it, shows its contents under its name,
    // closes the dialog and ends the offer. A purchase already under way is not asked again.
    void buy();
    // Tells whether a purchase waits for the store's answer.
    bool buying() const { return buying_; }

    void OnKpEvent(TimeEvent eventType) override;
    void OnKpEvent(RemoveTimeEvent eventType) override;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void bought();
    void showModel();
    void showContents();
    engine::Label* countdown() const;

    bool buying_ = false;
    // Bumped at every showing, so a model that arrives for an earlier one is dropped.
    unsigned modelRequest_ = 0;
};

}  // namespace Mub
