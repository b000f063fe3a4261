/*
 * Fills one prize cell and lights or dims it. setInfo writes the text at once, empties the icon,
 * then gives picture_ the item, the state chosen by pictureState and a callback that fits the
 * picture into the box. choose changes the tints, the frame and chosen_, none of which setInfo
 * resets itself.
 */
#include "rewards/ItemPackRewardADS.hpp"

#include <string>

#include "core/GameManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/ItemBoosterObject.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/Widget.hpp"
#include "ui/UiToolkitExtension.hpp"

namespace Mub {

namespace {

constexpr const char* kSuperIncome = "SuperInCome";

bool isSuperIncome(const BaseItemGame& item) {
    if (item.itemID.find(kSuperIncome) != std::string::npos) return true;
    // Our boosts are named for the player ("BoostIncome30m"); their kind tells what they are.
    const auto* booster = dynamic_cast<const ItemBoosterObject*>(&item);
    // The cast gives null for an item that is not a booster, so that is tested before boosterID is
    // read. This match is exact, while itemID need only contain the text.
    return booster != nullptr && booster->boosterID == kSuperIncome;
}

}  // namespace

const char* ItemPackRewardADS::pictureState(const BaseItemGame* item) {
    if (item == nullptr || !isSuperIncome(*item)) return "Default";
    GameManager* game = GameManager::Instance();
    // Read once per fill: a factor of 1.5 gives "Default" and 2.0 gives "X4", and a later change
    // shows only at the next setInfo.
    return game != nullptr && game->getFactorIncome().value >= 2.0f ? "X4" : "Default";
}

void ItemPackRewardADS::setInfo(const ItemPackRewardADSInfo& pInfo) {
    BaseItem::setInfo(pInfo);
    if (engine::Label* label = content.get()) label->setText(pInfo.content);
    engine::Sprite* sprite = icon.get();
    if (sprite == nullptr) return;
    // A reused cell must not keep the last prize's picture while the new one loads.
    picture_.cancel();
    sprite->setSpriteName("");
    if (pInfo.item == nullptr) return;
    // Copied so that the callback does not reach back into this cell.
    const engine::Vec2 box = iconBox;
    picture_.load(*pInfo.item, pictureState(pInfo.item), *sprite, [box](engine::Sprite& shown) {
        KepaEngine::Tools::UiToolkitExtension::MakePixelPerfectClaimIn(&shown, box);
    });
}

void ItemPackRewardADS::choose(bool on) {
    chosen_ = on;
    const engine::Color tint = on ? colorChoose : ColorUnchoose;
    if (engine::Sprite* sprite = icon.get()) sprite->setColor(tint);
    if (engine::Widget* own = cell.get()) own->setColor(tint);
    if (engine::SceneObject* frame = highlight.get()) frame->setActive(on);
}

}  // namespace Mub
