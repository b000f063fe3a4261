/*
 * Shows one received reward: its amount in short form and a picture fitted into a box that stays
 * the same across reuse. An override picture is set and fitted at once, while an item's own
 * picture goes through picture_ and is fitted in its callback.
 */
#include "rewards/ItemRewardUI.hpp"

#include "economy/objExtend.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "ui/UiToolkitExtension.hpp"

namespace Mub {

using KepaEngine::Tools::UiToolkitExtension;

void ItemRewardUI::setInfo(const ItemRewardInfo& pInfo) {
    BaseItem::setInfo(pInfo);
    if (engine::Label* label = quantity.get()) {
        label->setText(KepaEngine::Tools::objExtend::ToKMBTA(pInfo.itemReward.quantity));
    }
    engine::Sprite* sprite = icon.get();
    if (sprite == nullptr) return;
    // Taken before the first fit can resize the icon. A box with one positive side, such as 100 x
    // 0, counts as set and is kept.
    if (cacheSizeIcon.x <= 0.0f && cacheSizeIcon.y <= 0.0f) cacheSizeIcon = sprite->size();
    const engine::Vec2 box = cacheSizeIcon;
    // A reused cell must not keep the last reward's picture while the new one loads.
    picture_.cancel();
    sprite->setSize(box);
    // Tested before the item, so a line with an override but no item still gets its picture.
    if (!pInfo.iconOverride.empty()) {
        sprite->setSpriteName(pInfo.iconOverride);
        UiToolkitExtension::MakePixelPerfectClaimIn(sprite, box);
        return;
    }
    sprite->setSpriteName("");
    if (pInfo.itemReward.item == nullptr) return;
    picture_.load(*pInfo.itemReward.item, "Default", *sprite, [box](engine::Sprite& shown) {
        UiToolkitExtension::MakePixelPerfectClaimIn(&shown, box);
    });
}

}  // namespace Mub
