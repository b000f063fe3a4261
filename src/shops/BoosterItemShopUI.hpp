#pragma once

// BoosterItemShopUI is a shop row that sells a booster and says for how long it runs
// ("1H", "30M", "10M-30M" for a drawn time), taken from the booster's "time" parameter; a
// booster without one (blocking advertisements) leaves the label empty.

#include <string>

#include "engine/scene/Ref.hpp"
#include "shops/SimpleItemShop.hpp"

namespace engine {
class Label;
}

namespace Mub {

class BaseItemGame;

class BoosterItemShopUI : public SimpleItemShop {
  public:
    engine::Ref<engine::Label> time;

    void setInfo(const ShopItemInfo& pInfo) override;

    // Returns how long `item`'s booster runs, in the short form above; "" for an item that is
    // no booster or has no "time".
    static std::string durationText(const BaseItemGame* item);
};

}  // namespace Mub
