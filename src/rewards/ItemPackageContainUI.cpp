/*
 * Shows one prize as picture, content text and name, using the icon's size recorded in awake as
 * the box for each picture. awake has to run before setInfo, or the box is still 0 x 0.
 */
#include "rewards/ItemPackageContainUI.hpp"

#include "data/catalogue/BaseItemGame.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "ui/UiToolkitExtension.hpp"

namespace Mub {

void ItemPackageContainUI::awake() {
    if (const engine::Sprite* sprite = icon.get()) iconBox_ = sprite->size();
}

void ItemPackageContainUI::setInfo(const BaseItemGame* const& item) {
    BaseItem::setInfo(item);
    if (engine::Label* label = content.get())
        label->setText(item != nullptr ? item->getContent() : "");
    if (engine::Label* label = title.get()) {
        label->setText(item != nullptr ? item->displayNameItem.Value() : "");
    }
    engine::Sprite* sprite = icon.get();
    if (sprite == nullptr) return;
    // Comes before the null check below, so blanking the entry also drops a load still under way.
    picture_.cancel();
    sprite->setSpriteName("");
    if (item == nullptr) return;
    const engine::Vec2 box = iconBox_;
    // Starts from the recorded box, not from the size an earlier fit left.
    sprite->setSize(box);
    picture_.load(*item, "Content", *sprite, [box](engine::Sprite& shown) {
        KepaEngine::Tools::UiToolkitExtension::MakePixelPerfectClaimIn(&shown, box);
    });
}

}  // namespace Mub
