/*
 * Draws a package offer's contents into a row's text and picture slots. setInfo lets the base
 * class fill its part of the row first, asks the sold item for its content lines, then walks the
 * slots, matching slot k with line k. One loop serves both slot lists, and an empty link in either
 * is passed over.
 */
#include "shops/PackageItemShop.hpp"

#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/IExtractItem.hpp"
#include "economy/objExtend.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "shops/ShopPurchase.hpp"

namespace Mub {

namespace {

// Shows or hides the object of a content slot's widget.
template <class W>
void showSlot(const std::vector<engine::Ref<W>>& slots, std::size_t k, bool shown) {
    if (k >= slots.size()) return;
    if (W* widget = slots[k].get()) widget->gameObject().setActive(shown);
}

}  // namespace

void PackageItemShop::setInfo(const ShopItemInfo& pInfo) {
    SimpleItemShop::setInfo(pInfo);
    const auto* package = dynamic_cast<const IExtractItem*>(pInfo.itemSell);
    std::vector<ItemWithQuantity> lines;
    // A failed cast leaves the list empty, so the loop below hides every content slot, while what
    // the base call filled in stays.
    if (package != nullptr) {
        lines = package->ExtractHere(true);
    } else {
        engine::log().error("package row sells {}, which opens into nothing",
                            pInfo.itemSell != nullptr ? pInfo.itemSell->itemID : "nothing");
    }
    const int percent = shopbuy::percentWithBonus(bonusOf(pInfo));
    // The two lists may differ in length, so the loop runs to the longer one and each list is
    // checked before it is indexed.
    const std::size_t slots = std::max(childContents.size(), childIcons.size());
    for (std::size_t k = 0; k < slots; ++k) {
        const bool shown = k < lines.size();
        showSlot(childContents, k, shown);
        showSlot(childIcons, k, shown);
        if (!shown) continue;
        const ItemWithQuantity& line = lines[k];
        if (k < childContents.size()) {
            if (engine::Label* amount = childContents[k].get()) {
                amount->setText(
                    KepaEngine::Tools::objExtend::ToKMBTA(shopbuy::scaled(line.quantity, percent)));
            }
        }
        if (k < childIcons.size()) {
            if (engine::Sprite* picture = childIcons[k].get()) {
                const auto* info =
                    line.item != nullptr ? line.item->getSpriteInfoForState("Default") : nullptr;
                picture->setSpriteName(info != nullptr ? info->Icon.address() : std::string());
            }
        }
    }
}

}  // namespace Mub
