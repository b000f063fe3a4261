#pragma once

// One booster kind: what claiming a booster item does, with the parameters of its
// black-board. Kinds keep no state between executions: a new instance runs each time, and
// whatever lasts lives in the player's timers or loose settings.

#include <nlohmann/json.hpp>
#include <string>

namespace Mub {

class IBoosterExecute {
  public:
    virtual ~IBoosterExecute() = default;
    // Runs the booster once with `blackBoard`; a black-board without the keys the kind reads
    // runs nothing (logged).
    virtual void Excute(const nlohmann::json& blackBoard) = 0;
    // Returns the short text a shop row shows for the booster ("2H", "Discount").
    virtual std::string getContent(const nlohmann::json& blackBoard) = 0;
};

}  // namespace Mub
