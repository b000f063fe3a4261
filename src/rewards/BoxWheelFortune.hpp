#pragma once

// BoxWheelFortune is the wheel of fortune: a three-reel slot machine paid with a spin ticket,
// or a crystal when the player has none; an advertisement ("claim_ticket") gives three
// tickets. A second after the reels start, the spin's outcome is drawn — one symbol by the
// symbols' weights, on how many reels it shows by its percentRoll, the other reels showing
// other symbols — and each reel is told to stop on its symbol. The last reel to stop pays the
// largest prize on show: coins in multiples of the zone's income per second, crystals,
// tickets, or a creature a few ranks below the best one unlocked. After three spins in a row
// without three equal reels ("TimeLoseWheel"), the next one shows three equal reels.
//
// A scene singleton on the dialog's root, which stays active while the dialog (`container`)
// opens and closes. Its reels, labels and effects are its children; a creature prize flies
// under the parent of `blockTouch`. What is drawn is decided before the reels stop, so what
// the reels land on is exactly what is paid (resultItem).
//
// A spin is never lost to a game killed while the reels run: its outcome and prize are drawn
// the moment it is paid and kept beside the ticket or crystal it took, in the inventory's own
// file ("WheelSpin"), so the spend and the spin it bought reach the disk in one write. The last
// reel pays the prize and drops that record in the same frame (one write again); a record found
// at the next start is paid then, once, and shown in the reward dialog. A creature prize lands
// in the world's file, so the world keeps the number of the last spin whose creature it holds
// ("WheelPaid"): a record whose creature already stands there is dropped, not paid again.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "core/Singleton.hpp"
#include "economy/BigAmount.hpp"
#include "economy/ItemWithQuantity.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
class Label;
class Random;
class SceneObject;
class Sprite;
}  // namespace engine

namespace KepaEngine::Tools {
class KepaParallax;
class UIElement;
}  // namespace KepaEngine::Tools

namespace Mub {

class CreatureItem;
class ItemWheel;
struct WheelConfig;

class BoxWheelFortune : public KepaEngine::Tools::Singleton<BoxWheelFortune>,
                        public KepaEngine::Tools::KpEventListener<GameDatabaseInventoryEvent> {
  public:
    static constexpr const char* kLoseKey = "TimeLoseWheel";
    static constexpr const char* kPlacement = "claim_ticket";
    static constexpr const char* kTicket = "TicketSpin";
    // The spin paid for and not paid out yet, in the inventory's file.
    static constexpr const char* kPendingKey = "WheelSpin";
    // The number of the last spin whose creature was placed, in the world's file.
    static constexpr const char* kCreaturePaidKey = "WheelPaid";
    // The strip element of a reel that carries its landing symbol.
    static constexpr int kLandingElement = 3;
    // Seconds from the start of a spin to the drawing of its outcome.
    static constexpr double kDecideSeconds = 1.0;
    // Tickets one advertisement gives.
    static constexpr const char* kTicketsPerAd = "3";

    std::vector<engine::Ref<KepaEngine::Tools::KepaParallax>> rolls;
    engine::Ref<KepaEngine::Tools::UIElement> container;
    engine::Ref<engine::SceneObject> ticketLayer;
    engine::Ref<engine::SceneObject> DiamonLayer;
    std::array<engine::Ref<engine::SceneObject>, 2> coinEffect;
    engine::Ref<engine::SceneObject> blockTouch;
    engine::Ref<engine::SceneObject> creatureTo;
    engine::Ref<engine::Sprite> rewardIcon;
    engine::Ref<engine::Label> labelRewardQuantiy;
    engine::Ref<engine::Label> labelRewardType;
    // "You have 3 tickets", or what a spin costs without one.
    engine::Ref<engine::Label> labelTickets;
    // Per reel, in reel order, the index in the wheel's symbols of its landing symbol.
    std::vector<int> resultItem;
    int rollCount = 0;
    // Latest seconds after a reel's start for it to begin: the reels set off one after
    // another, left first.
    float startDelayMax = 0.25f;

    // What a spin landed on: the symbol drawn, on how many reels, and every reel's symbol.
    struct Outcome {
        int symbol = 0;
        int count = 1;
        std::vector<int> resultItem;
    };

    // Opens the dialog with the ticket or crystal buttons, giving the reels their symbols.
    void show();
    // Spins for a ticket; nothing without one.
    void startRollTicket();
    // Spins for a crystal; tells that crystals are missing without one.
    void startRollDiamond();
    // Plays the "claim_ticket" advertisement; three tickets when it was watched to the end.
    void watch();
    // Starts a paid spin: the reels roll and the outcome is drawn a second later.
    void startRoll();
    // Counts a reel down; the last one pays the prize.
    void onStop();
    // Shows the ticket buttons while the player owns a ticket, the crystal ones otherwise.
    void updateLayer();
    // Tells whether a spin is under way (from payment to the last reel's stop).
    bool spinning() const { return spinning_; }
    // Returns the prize the last finished spin paid (quantity "0" when it paid nothing).
    const ItemWithQuantity& lastPrize() const { return lastPrize_; }
    // Gives `prize`: coins, crystals and tickets to their records; a creature in an egg on its
    // page of the chosen zone (placed even on a full page), which flies there from the reels.
    // Nothing for a quantity of 0 or less.
    void givePrize(const ItemWithQuantity& prize);
    // Returns the symbol each reel's landing window shows now, in reel order (none for a
    // reel without one).
    std::vector<const WheelConfig*> landingSymbols() const;

    // A spin paid for whose prize is not paid yet, as it is saved.
    struct PendingSpin {
        long long serial = 0;
        std::vector<int> resultItem;
        ItemWithQuantity prize;
    };
    // Returns the saved spin not paid out yet, if any (a record that does not read is none).
    static std::optional<PendingSpin> pendingSpin();
    // Pays a spin left unpaid by an earlier run (killed while the reels ran) and shows it in
    // the reward dialog; nothing while a spin of this run is under way or none is left.
    // Returns whether one was paid.
    bool payPendingSpin();

    // --- the rules, on their own ---

    // Draws a spin's outcome from `configs` (at least three) with `random`. With `forceThree`
    // only outcomes on three reels are drawn, each symbol as often as it would show on three
    // reels by itself (its weight times its chance of three).
    static Outcome drawOutcome(const std::vector<WheelConfig>& configs, engine::Random& random,
                               bool forceThree);
    // Returns what `config` pays when it shows on `result` reels, with `income` the zone's
    // income per second and `unlocked` its unlocked creatures in evolution order.
    static ItemWithQuantity getItem(const WheelConfig& config, int result, const BigAmount& income,
                                    const std::vector<const CreatureItem*>& unlocked);
    // As above, for the running game's chosen zone.
    static ItemWithQuantity getItem(const WheelConfig& config, int result);
    // Returns the prize of reels landing on `resultItem`: each symbol's prize for its count,
    // the same items added up, the largest one (ties keep the first shown).
    static ItemWithQuantity prizeOf(const std::vector<int>& resultItem,
                                    const std::vector<WheelConfig>& configs,
                                    const BigAmount& income,
                                    const std::vector<const CreatureItem*>& unlocked);
    // Returns the creature a creature symbol stands for: five ranks below the best unlocked
    // for CREATUREDOWN5, two for CREATUREDOWN2 (the first one when there are fewer); none
    // for other symbols or without any unlocked.
    static const CreatureItem* creatureOf(const WheelConfig& config,
                                          const std::vector<const CreatureItem*>& unlocked);
    // Returns the picture address of `config` in the running game (a creature's own picture
    // for the creature symbols).
    static std::string getICon(const WheelConfig& config);

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;
    void OnKpEvent(GameDatabaseInventoryEvent eventType) override;
    // The app quits with the reels running: the spin is decided and paid before the last save.
    void onApplicationQuit() override;

  private:
    engine::Routine giveInfosLater();
    engine::Routine startReel(engine::Ref<KepaEngine::Tools::KepaParallax> reel, float delay);
    engine::Routine resultRoutine();
    void giveInfos();
    // Draws the outcome and its prize, counts the losing spins, and saves the spin as pending
    // beside what paid for it.
    void draw();
    // Tells each reel its landing symbol (the outcome drawn when the spin was paid).
    void decide();
    // Gives `spin`'s prize and drops its record, in one frame so one save holds both.
    void payOut(const PendingSpin& spin);
    engine::Routine payPendingLater();
    // Hides the coin effects; a spin under way is decided and paid at once.
    void closed();
    bool allReelsRolling() const;
    void showPrize(const ItemWithQuantity& prize);
    void addCreatureObject(const CreatureItem& creature);
    void playCoinEffect();
    static bool owns(const std::string& itemID);
    static bool pay(const std::string& itemID);

    bool spinning_ = false;
    bool listening_ = false;
    PendingSpin drawn_;
    ItemWithQuantity lastPrize_;
};

}  // namespace Mub
