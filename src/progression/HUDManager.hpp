#pragma once

// HUDManager is the in-game heads-up display: the coin, crystal and ticket counters, income
// per hour, boost timers, merge progress, the full-page icon, the guide's hand and the buttons
// that open the game's dialogs. It is mostly a switchboard that other parts of the game write
// to and open dialogs through; its own rules are small: counted show/hide of HUD objects, the
// evolution-pack button, the timed offer icons, the evolution-bonus cool-down, the merge
// progress bar and stepping aside while the zone chooser is open.
//
// A scene singleton on the HUD's root; it holds the HUD's widgets and the dialogs it opens
// weakly (a field never set, or whose object is gone, is skipped). While it lives it is the
// game manager's IncomeHud, so the boost labels and the bank reach it.
//
// Contract:
//  - A button whose dialog has not been built stays hidden (reason "NoDialog") until its
//    box field is set and refreshDialogButtons() runs (the HUD runs it one frame after it is
//    made, once every builder of the scene has had its turn).
//  - Each time the HUD is enabled it waits for "Main", fills the merge bar, then (once the
//    purchase service is up) checks the evolution-pack button and the timed offer icons.
//  - Nothing here saves anything: hide reasons and icons are rebuilt after every restart.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Singleton.hpp"
#include "economy/IncomeBoosts.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"
#include "engine/ui/Delegate.hpp"

namespace engine {
class Label;
class SceneObject;
class Sprite;
}  // namespace engine

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class BaseItemGame;
class CreatureInstanceSaved;
class CreatureItem;
class ShopItemInfo;
class UnitDefineLevelInt;

class HUDManager : public KepaEngine::Tools::Singleton<HUDManager>, public IncomeHud {
  public:
    using Panel = engine::Ref<KepaEngine::Tools::UIElement>;
    using Object = engine::Ref<engine::SceneObject>;

    // Hide reason of the buttons whose dialog is not built yet.
    static constexpr const char* kNoDialog = "NoDialog";
    // Hide reason held against the HUD while the zone chooser is open.
    static constexpr const char* kZoneChooser = "ChooseZoneLayer";
    // Hide reason of the income button once the income cannot be raised further.
    static constexpr const char* kLimitFactor = "LimitFactor";
    // Prefixes of the timed offers that get an icon.
    static constexpr const char* kMultiplyBonus = "[MultiplyBonus]";
    static constexpr const char* kPackage = "[Package]";
    // ID of the cool-down timer between two evolution-bonus offers.
    static constexpr const char* kEvolutionBlock = "[Block]EvolutionMub";
    // Hide reason of the free-gift button while no reward box is on offer, and the
    // advertisement placement that opens the box.
    static constexpr const char* kNotOffered = "NotOffered";
    static constexpr const char* kRewardBoxPlacement = "BoxRewardADS";

    // --- widgets, in the order the HUD declares them ---

    // The HUD's visible part; hidden while the zone chooser is open.
    Object inGameHud;
    // Income per hour (written by the main scene).
    engine::Ref<engine::Label> quanityHour;
    // Boost time left ("1H 2M 5S"); each label's parent shows only while its boost runs.
    engine::Ref<engine::Label> timeXInCome;
    engine::Ref<engine::Label> timeDisCountCreature;
    engine::Ref<engine::Label> timeEggReduce;
    // What buying super income would give ("x2" or "x4"); its grandparent is the button.
    engine::Ref<engine::Label> factorGoldToBuy;
    // Shown while the current page is full; tapping it explains why.
    Object fullSlotIcon;

    // --- panels and dialogs ---

    Panel boxNotEnoughCrystal;
    // Tells that coins are missing, while the common shop cannot sell them.
    Panel boxNotEnoughCoin;
    Panel boxMagicCaseContain;
    Panel boxVip;
    Panel boxShop;
    Panel boxUpgrade;
    Panel boxWheel;
    Panel boxRewardADS;
    Panel boxSetting;
    Panel boxFullSlot;
    Panel boxMagicCase;
    Panel boxReward;
    Panel boxBank;
    // More gold for an advertisement; the income button opens it (the booster shop without it).
    Panel boxMoreGold;
    Panel boxEvoMub;
    Panel boxMultiplyBonus;
    Panel boxPackedInapp;
    Panel boxMission;
    Panel boxEvolution;

    // Typed openings of the dialogs that take data; each runs only once its dialog sets it.
    // The evolution bonus offer for a creature just made.
    std::function<void(const CreatureItem* from, const CreatureItem* to,
                       CreatureInstanceSaved* record)>
        showEvoOffer;
    // The multiply-bonus offer for the creature `creatureID`.
    std::function<void(const ShopItemInfo& offer, const std::string& creatureID)>
        showMultiplyBonusOffer;
    // The timed starter kit.
    std::function<void(const ShopItemInfo& offer)> showPackageOffer;
    // The bank box offering `coins` (plain digits); the box pays them.
    std::function<void(const std::string& coins)> showBankOffer;
    // Opens the common shop on a page: 0 coins, 1 crystals, 2 boosters.
    std::function<void(int page)> showShopPage;
    // Whether the purchase service is up (nothing to wait for while there is none).
    std::function<bool()> purchasingReady;

    // --- buttons and icons ---

    Object btnVip;
    // The guide's pointing hand.
    Object hand;
    // Parent (with a grid) of the timed offer icons.
    Object attachMentPackageMultiplyBonus;
    // Opens the evolution pack.
    Object btnEvlotion;
    // Merge progress: fill = merges counted / merges per crystal.
    engine::Ref<engine::Sprite> processTimeMixing;
    // What fills the merge bar, on it: "Merge 3/10".
    engine::Ref<engine::Label> mergeHint;
    // Merges per crystal (the catalogue's "TimeMixLimit"); none when the catalogue lacks it.
    const UnitDefineLevelInt* timeMixLimit = nullptr;
    // Buttons of dialogs built later, next to the box each opens.
    Object btnShopGold;
    Object btnShopCrystal;
    // Opens the common shop on its boosters.
    Object btnShopBooster;
    Object btnSuperIncome;
    Object btnUpgrade;
    Object btnWheel;
    Object btnMagicCase;
    Object btnMission;
    // The free gift: shown while the reward box is on offer and an advertisement is loaded.
    Object btnRewardADS;
    // "Game saved", shown a moment after the save button is pressed.
    engine::Ref<engine::Label> savedNote;

    // --- calls from the rest of the game ---

    // Opens the panel telling that the next page is full (a merge up to it was refused).
    void showBoxFullSlot();
    // Opens the same panel telling that this page is full (no creature can be added to it).
    void showBoxPageFull();
    // True while that panel is open, with either message.
    bool isBoxFullSlotOpen() const;
    // Tells the player that `item` is missing: crystals and coins have their panel (coins the
    // shop's coin page once there is a shop); other items and none do nothing.
    void showBoxNotEnough(const BaseItemGame* item);
    // Offers the evolution bonus from `from` to `to` for the creature just made, unless an
    // offer was made within the cool-down; starts the cool-down.
    void showBoxEvo(const CreatureItem* from, const CreatureItem* to,
                    CreatureInstanceSaved* record);
    // Shows the evolution-pack button when the zone may take it, hides it otherwise.
    void checkEvolutionPack();
    // Adds an icon for every running multiply-bonus offer of the chosen zone (one per offer).
    void checkExistMultiplyBonus();
    // Adds an icon for every running timed package of the chosen zone (one per package).
    void checkExistPackage();
    // Fills the merge progress bar with MixingTime / merges per crystal (empty without a
    // positive limit).
    void updateTimeMixing();
    // Shows or hides the full-page icon.
    void showFullSlotIcon(bool shown);
    // Shows the guide's hand, sweeping from (-200, -200) to (200, 200) every 1.5 s.
    void showHand();
    // Hides the guide's hand and stops its sweep.
    void hideHand();
    // Counted show/hide: `object` is shown only while no reason is held against it; none
    // does nothing.
    void ActiveObject(engine::SceneObject* object, const std::string& reason, bool active);
    // The counted rule applied to the income button (the grandparent of factorGoldToBuy).
    void factorGoldToBuyActive(const std::string& reason, bool active) override;
    // Shows each button of a dialog built later exactly when its box (or opening) is set.
    void refreshDialogButtons();
    // Offers the reward box (the game manager's rule decided it may be offered): the free-gift
    // button shows as soon as an advertisement is loaded, asking for one to load meanwhile.
    // The offer holds until the player has watched the advertisement; nothing while there is
    // no box.
    void showBoxRewardADS();
    // Tells whether the reward box is on offer.
    bool isRewardBoxOffered() const { return rewardBoxOffered_; }

    // --- button handlers ---

    void showBoxEvolution();
    void showBoxSetting();
    void showBoxMagicCaseContain();
    void showBoxVip();
    void showBoxWheel();
    void showBoxUpgrade();
    void showBoxMission();
    void showBoxCollectionCreature();
    void showChooseZoneLayer();
    void showBoxShopCreature();
    void showBoxShopGold();
    void showBoxShopCrystal();
    void showBoxShopBooster();
    void showBoxMoreGold();
    // The free-gift button: plays the reward-box advertisement and opens the box once it was
    // watched to the end (the offer is then used up); a skip keeps the offer.
    void openBoxRewardADS();
    // Tells the game manager a dialog opened: a screen change toward the next interstitial.
    void countScreenChange();
    // Saves every changed file now and says so for a moment.
    void SaveGame();
    // The game manager's two coin grants for testing.
    void hack1();
    void hack2();

    // --- IncomeHud ---

    void showTimeXInCome(bool shown) override;
    void setTimeXInCome(const std::string& text) override;
    void setFactorGoldToBuy(const std::string& text) override;
    void showTimeDisCountCreature(bool shown) override;
    void setTimeDisCountCreature(const std::string& text) override;
    void showTimeEggReduce(bool shown) override;
    void setTimeEggReduce(const std::string& text) override;
    // Opens the bank box; until there is one, the coins are paid at once so none are lost.
    void showBoxBank(const std::string& coins) override;

    // Raised when an icon for a timed offer has been added (its name).
    engine::Delegate<const std::string&> onOfferIcon;

  protected:
    void onAwake() override;
    void onDestroying() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void lateUpdate() override;

  private:
    // Waits for "Main", then the purchase service, and runs the checks of an enabled HUD.
    engine::Routine stateCheck();
    // Waits one frame, then finds the dialogs built after the HUD and the zone chooser.
    engine::Routine hookLater();
    // Hides the HUD while the zone chooser's panel is enabled.
    void hookZoneChooser();
    void zoneChooserShown(bool shown);
    // Writes the text of `textTerm` into the full-page panel and shows it.
    void showFullSlotPanel(const std::string& textTerm);
    // Shows or hides the parent of `label` (a boost row), re-laying its column on a change.
    void showRowOf(engine::Label* label, bool shown);
    // Loads the icon `name` of `item` under the offer attachment; `onClick` opens its offer.
    void addOfferIcon(const BaseItemGame& item, const std::string& name,
                      std::function<void()> onClick);
    void placeOfferIcon(engine::SceneObject& icon, const std::string& name,
                        std::function<void()> onClick);
    void relayOffers();
    // Returns the cool-down of the evolution bonus in whole seconds (remote "time_bonus_evo").
    int timeDelayBonusEvolution();

    engine::RoutineHandle stateRoutine_;
    // Waits for a reward-box advertisement to load while the box is on offer.
    void waitRewardBoxAd();
    void showRewardBoxButton(bool shown);
    engine::RoutineHandle rewardBoxWait_;
    bool rewardBoxOffered_ = false;
    // Icons asked for and not yet arrived: a second check must not ask again.
    std::set<std::string> pendingIcons_;
    engine::Ref<KepaEngine::Tools::UIElement> chooserPanel_;
    // Polled when the zone chooser has no panel component to hook.
    engine::Ref<engine::SceneObject> chooserObject_;
    bool chooserShown_ = false;
    bool hooked_ = false;
};

// Builds the HUD under `ui`: its own panel at depth 30 with the top bar, labels, bars,
// buttons and icons, and the not-enough and full-page panels (depths 70 and 72).
HUDManager* buildHud(engine::SceneObject& ui);

}  // namespace Mub
