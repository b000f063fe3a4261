/*
 * Picks the prize a reel symbol displays and turns it into a picture, a text and an amount. Both
 * setInfo and later redraws go through ramdonSkin, which chooses an index, has getItemFromBaseItem
 * resolve it and hands the record to setSkinInfo. The same record stays in lastItem, so the symbol
 * shows and gives the result of one package opening.
 */
#include "rewards/ItemMagicCase.hpp"

#include <cstddef>

#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/IExtractItem.hpp"
#include "economy/objExtend.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "rewards/ItemPackRewardADS.hpp"
#include "ui/UiToolkitExtension.hpp"

namespace Mub {

using KepaEngine::Tools::objExtend;

void ItemMagicCase::awake() {
    // Must run before the first setSkinInfo, which sizes the sprite from sizeCache.
    if (const engine::Sprite* sprite = icon.get()) sizeCache = sprite->size();
}

void ItemMagicCase::setInfo(const std::vector<const BaseItemGame*>& items) {
    _infos = items;
    ramdonSkin();
}

void ItemMagicCase::ramdonSkin() {
    if (_infos.empty()) return;
    const int count = static_cast<int>(_infos.size());
    int pick = isFixSkin ? fixSkinIndex : engine().random().range(0, count);
    // A fixed index outside the list falls back to the first prize: with 5 prizes, 5 or -1 shows
    // prize 0.
    if (pick < 0 || pick >= count) pick = 0;
    shownIndex = pick;
    setSkinInfo(getItemFromBaseItem(_infos[static_cast<std::size_t>(pick)]));
}

ItemMagicCaseInfo ItemMagicCase::getItemFromBaseItem(const BaseItemGame* item) {
    ItemMagicCaseInfo info;
    if (const auto* package = dynamic_cast<const IExtractItem*>(item)) {
        const std::vector<ItemWithQuantity> lines = package->ExtractHere(true);
        // Only the package's first line counts; without an item there, the empty record still
        // replaces lastItem.
        if (!lines.empty() && lines.front().item != nullptr) {
            const std::string digits = objExtend::clearDot(lines.front().quantity);
            info.item = lines.front().item;
            info.content = objExtend::ToKMBTA(digits);
            info.quantity = digits;
        }
    } else if (item != nullptr) {
        info.item = item;
        info.content = item->getContent();
        info.quantity = "1";
    }
    lastItem = info;
    return info;
}

void ItemMagicCase::setSkinInfo(const ItemMagicCaseInfo& info) {
    if (engine::Label* label = content.get()) label->setText(info.content);
    if (engine::Label* label = title.get()) {
        label->setText(info.item != nullptr ? info.item->displayNameItem.Value() : "");
    }
    engine::Sprite* sprite = icon.get();
    if (sprite == nullptr) return;
    // A symbol that changes while its last picture is still loading must not get that one.
    picture_.cancel();
    sprite->setSpriteName("");
    if (info.item == nullptr) return;
    const engine::Vec2 box = sizeCache;
    // Fitting the previous picture may have resized the sprite, so each load starts from the full
    // box.
    sprite->setSize(box);
    picture_.load(*info.item, ItemPackRewardADS::pictureState(info.item), *sprite,
                  [box](engine::Sprite& shown) {
                      KepaEngine::Tools::UiToolkitExtension::MakePixelPerfectClaimIn(&shown, box);
                  });
}

void ItemMagicCase::fixSkin(int prize) {
    isFixSkin = true;
    fixSkinIndex = prize;
}

void ItemMagicCase::resetToBegin() {
    // fixSkinIndex keeps its old value, which ramdonSkin ignores while isFixSkin is false.
    isFixSkin = false;
}

}  // namespace Mub
