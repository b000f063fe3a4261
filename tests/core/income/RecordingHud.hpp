#pragma once

// A HUD that keeps what the game manager last told it about the boosts and the bank, and
// registers itself for as long as it lives.
// Usage: RecordingHud hud; ...; EXPECT_EQ(hud.factorGoldToBuy, "x4");

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "economy/IncomeBoosts.hpp"

namespace mubtest {

class RecordingHud : public Mub::IncomeHud {
  public:
    RecordingHud() { setCurrent(this); }
    ~RecordingHud() override { clearCurrent(this); }
    RecordingHud(const RecordingHud&) = delete;
    RecordingHud& operator=(const RecordingHud&) = delete;

    void showTimeXInCome(bool shown) override { incomeShown = shown; }
    void setTimeXInCome(const std::string& text) override { incomeText = text; }
    void setFactorGoldToBuy(const std::string& text) override { factorGoldToBuy = text; }
    void factorGoldToBuyActive(const std::string& reason, bool active) override {
        buttonActive[reason] = active;
    }
    void showTimeDisCountCreature(bool shown) override { discountShown = shown; }
    void setTimeDisCountCreature(const std::string& text) override { discountText = text; }
    void showTimeEggReduce(bool shown) override { eggShown = shown; }
    void setTimeEggReduce(const std::string& text) override { eggText = text; }
    void showBoxBank(const std::string& coins) override { bankBoxes.push_back(coins); }

    std::optional<bool> incomeShown, discountShown, eggShown;
    std::string incomeText, discountText, eggText, factorGoldToBuy;
    std::map<std::string, bool> buttonActive;
    std::vector<std::string> bankBoxes;
};

}  // namespace mubtest
