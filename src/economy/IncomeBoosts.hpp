#pragma once

// The economy's temporary boosts, and the HUD's view of them.
//
// A boost is a timer in the player's restore timers whose ID carries its strength after a
// prefix: "[SuperInCome]2" doubles coin income, "[DiscountCreature]0.25" takes a quarter off
// creature prices, "[ReduceTimeEgg]0.5" halves egg timers. The strength is written the way a
// float prints at its shortest ("2", "0.25", "1.5") and read back from the same text, so a
// boost bought twice finds its own timer by ID and is extended instead of doubled.
//
// IncomeBoosts holds the rules that need no game manager (ID text, seconds left, when a boost
// is over, which boost is in force); the game manager's income calls (GameManager.hpp, defined
// in core/GameManagerIncome.cpp) apply them to the player's timers. IncomeHud is the HUD's side:
// the HUD registers itself while it lives, and until it does every label step is skipped.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Mub {

class TimeCounterInfo;

// A boost in force: its strength (income factor, discount or reduction fraction) and the
// seconds it still runs.
struct BoostInForce {
    float value = 0.0f;
    float secondsLeft = 0.0f;
};

class IncomeBoosts {
  public:
    static constexpr std::string_view kSuperIncome = "[SuperInCome]";
    static constexpr std::string_view kDiscountCreature = "[DiscountCreature]";
    static constexpr std::string_view kReduceTimeEgg = "[ReduceTimeEgg]";

    // Returns `prefix` followed by `value` at its shortest round-trip decimal text
    // ("[SuperInCome]2", "[DiscountCreature]0.25").
    static std::string timerID(std::string_view prefix, float value);
    // Returns the strength written after the first `prefix` in `id`; nothing when `id` lacks
    // the prefix or the rest is not a whole finite number (such a timer is never a boost).
    static std::optional<float> valueOf(std::string_view id, std::string_view prefix);
    // Returns destinyIfHave - counterTime, limited to 0 .. destinyIfHave: 0 for a timer
    // without end (-1) or one that is over.
    static double secondsLeft(const TimeCounterInfo& timer);
    // Tells whether a boost timer has run past its end (one without end, -1, never is).
    static bool isOver(const TimeCounterInfo& timer);
    // Tells whether a boost timer with an end has no seconds left (it waits to be removed).
    static bool hasNothingLeft(const TimeCounterInfo& timer);
    // Returns the income factor as the whole number coins are multiplied by: 0 for a factor
    // that is not above 0, at most 2147483647 (the factor comes from a timer's ID, which a save
    // file can hold anything in).
    static std::int64_t wholeFactor(float factor);

    // Returns the super income in force among `timers`: the highest factor among the timers
    // that still run (an earlier timer wins a tie), with its seconds left; (1, 0) when none.
    static BoostInForce strongestIncome(
        const std::vector<std::shared_ptr<TimeCounterInfo>>& timers);
    // Returns the highest value among the `prefix` timers, whether or not they still run,
    // with that timer's seconds left (an earlier timer wins a tie); (0, 0) when none.
    static BoostInForce strongestFraction(
        const std::vector<std::shared_ptr<TimeCounterInfo>>& timers, std::string_view prefix);
};

// What the HUD shows of the boosts and the bank. The HUD implements it and registers itself
// (setCurrent) while it lives; every call comes from the game manager on the main thread.
class IncomeHud {
  public:
    virtual ~IncomeHud() = default;

    // Shows or hides the parent of the super-income time label `timeXInCome`.
    virtual void showTimeXInCome(bool shown) = 0;
    // Writes the super-income time left ("1H 2M 5S") into `timeXInCome`.
    virtual void setTimeXInCome(const std::string& text) = 0;
    // Writes the factor the income button buys next ("x2" or "x4") into `factorGoldToBuy`.
    virtual void setFactorGoldToBuy(const std::string& text) = 0;
    // Shows the income button unless `reason` hides it (`active` false adds the reason).
    virtual void factorGoldToBuyActive(const std::string& reason, bool active) = 0;
    // Shows or hides the parent of the discount time label, and writes into it.
    virtual void showTimeDisCountCreature(bool shown) = 0;
    virtual void setTimeDisCountCreature(const std::string& text) = 0;
    // Shows or hides the parent of the egg-time reduction label, and writes into it.
    virtual void showTimeEggReduce(bool shown) = 0;
    virtual void setTimeEggReduce(const std::string& text) = 0;
    // Opens the bank box offering `coins` (plain digits); the box pays them when closed.
    virtual void showBoxBank(const std::string& coins) = 0;

    // Returns the registered HUD, or none.
    static IncomeHud* current() { return current_; }
    // Registers `hud` (none unregisters).
    static void setCurrent(IncomeHud* hud) { current_ = hud; }
    // Unregisters `hud` when it is the one registered (a HUD going away calls this).
    static void clearCurrent(const IncomeHud* hud) {
        if (current_ == hud) current_ = nullptr;
    }

  private:
    static inline IncomeHud* current_ = nullptr;
};

}  // namespace Mub
