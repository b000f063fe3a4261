#pragma once

// The booster kinds and the registry that names them.
//
// A booster item of the catalogue names its kind by string ("SuperInCome"); the registry maps
// each name to a maker of that kind. The four kinds of the game register themselves once
// (registerBoosterKinds, logging "register Type" + name the first time); running a booster
// makes a new instance of its kind and executes it.
//
// "time" in a black-board is either seconds (a number) or a pair [x, y] from which whole
// seconds are drawn in x .. y - 1 at each use (x when the range is empty).

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "boosters/IBoosterExecute.hpp"

namespace Mub {

class BoosterRegistry {
  public:
    using Maker = std::function<std::unique_ptr<IBoosterExecute>()>;

    // Returns the registered kinds by name.
    static const std::map<std::string, Maker>& boosterType();
    // Adds `maker` under `name` unless the name is taken (then nothing changes); logs the
    // first registration.
    static void add(const std::string& name, Maker maker);
    // Returns a new instance of the kind `name`, or none when no kind has that name.
    static std::unique_ptr<IBoosterExecute> make(const std::string& name);
};

// Registers the game's four kinds; a second call changes nothing.
void registerBoosterKinds();

// Returns the seconds of a black-board's "time": the number, or a draw from the pair; none
// when the key is missing or of another form.
std::optional<double> boosterTime(const nlohmann::json& blackBoard);

// "SuperInCome": doubles the income for "time"; when the income is already doubled, four
// times the income for a sixtieth of the time instead, unless "fixed" is in the black-board
// (then the doubled income is extended by the whole time).
class BoosterSuperInCome : public IBoosterExecute {
  public:
    static constexpr const char* kName = "SuperInCome";
    void Excute(const nlohmann::json& blackBoard) override;
    // Returns the boost's length as it would run now: whole hours + "H", else whole minutes +
    // "M", else seconds + "S".
    std::string getContent(const nlohmann::json& blackBoard) override;
};

// "DiscountCreature": takes the fraction "DiscountCreature" off creature prices for "time".
class BoosterDiscountCreature : public IBoosterExecute {
  public:
    static constexpr const char* kName = "DiscountCreature";
    void Excute(const nlohmann::json& blackBoard) override;
    std::string getContent(const nlohmann::json& blackBoard) override;
};

// "ReduceTimeEgg": shortens egg timers by the fraction "ReduceTimeEgg" for "time".
class BoosterReduceTimeEgg : public IBoosterExecute {
  public:
    static constexpr const char* kName = "ReduceTimeEgg";
    void Excute(const nlohmann::json& blackBoard) override;
    std::string getContent(const nlohmann::json& blackBoard) override;
};

// "NoAds": blocks advertisements for good (one more hold on "BlockADS").
class BoosterNoAds : public IBoosterExecute {
  public:
    static constexpr const char* kName = "NoAds";
    void Excute(const nlohmann::json& blackBoard) override;
    std::string getContent(const nlohmann::json& blackBoard) override;
};

}  // namespace Mub
