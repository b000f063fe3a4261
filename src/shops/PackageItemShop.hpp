#pragma once

// PackageItemShop is a shop row that sells a package and shows what it holds: one picture and
// one amount per content line, in content order, each amount raised by the row's bonus the
// way the purchase raises it (a crystal layer's 10 % bonus shows 60 crystals as 66). The
// contents are drawn anew on every listing without being given, so a coin pack always shows
// what the zone's income makes it worth now. Lines beyond the row's slots are not shown;
// slots beyond the lines are hidden.

#include <vector>

#include "engine/scene/Ref.hpp"
#include "shops/SimpleItemShop.hpp"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace Mub {

class PackageItemShop : public SimpleItemShop {
  public:
    std::vector<engine::Ref<engine::Label>> childContents;
    std::vector<engine::Ref<engine::Sprite>> childIcons;

    // Fills the row as SimpleItemShop does, then its contents; an item that is no package
    // shows no contents (logged).
    void setInfo(const ShopItemInfo& pInfo) override;
};

}  // namespace Mub
