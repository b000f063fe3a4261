#pragma once

// ItemUpgradeUI is one row of the upgrade dialog: the upgrade's picture, name and description,
// its level in the chosen zone, what the next level changes ("8 => 7"), and a buy button that
// carries the next level's price. Once the upgrade has reached its offer's `limitUpgrade` the
// button goes and a "MAX" badge stands in its place; the text then tells only the value now.
// An offer whose `limitUpgrade` is -1 can be raised without end.
//
// The button raises the row's action 0 with the row's offer; the dialog binds it to its buy
// call (BaseLayerShop::buyWayOne), which pays and raises the level. Holds weak links to its own
// widgets only.

#include <string>

#include "engine/scene/Ref.hpp"
#include "shops/SimpleItemShop.hpp"

namespace engine {
class Button;
class Label;
class SceneObject;
}  // namespace engine

namespace Mub {

class ItemUpgradeUI : public SimpleItemShop {
  public:
    // What the next level changes: the upgrade's own text (GetUpgradeString).
    engine::Ref<engine::Label> content;
    // Buys the next level; shown only while the upgrade is below its limit.
    engine::Ref<engine::Button> btnBuy;
    // The level in the chosen zone, with the limit when there is one ("Level 2/5").
    engine::Ref<engine::Label> levelLabel;
    // Stands where the buy button was once the upgrade is at its limit.
    engine::Ref<engine::SceneObject> maxBadge;

    // Shows the offer: picture, name, description, prices, level and upgrade text.
    void setInfo(const ShopItemInfo& pInfo) override;

    // Tells whether `record` can be raised further at `level`: its limit is -1 (none) or above
    // the level.
    static bool canUpgrade(const ShopItemInfo& record, int level);
    // Returns the row's text for an upgrade text "now => next": all of it while the upgrade can
    // be raised, only "now" once it cannot (there is no next level to tell of).
    static std::string contentText(const std::string& upgradeText, bool upgradable);
};

// Builds one row of the upgrade dialog on `row` (the template of its list): a row card of
// 940 x 230 reference units and everything an ItemUpgradeUI links to. Returns the row.
ItemUpgradeUI& buildItemUpgradeUI(engine::SceneObject& row);

}  // namespace Mub
