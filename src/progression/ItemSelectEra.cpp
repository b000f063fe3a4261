/*
 * Presents one leader in the era choice. setInfo looks up the era's name at once while the picture
 * follows when its load arrives, and setEnable tints the same picture and the card independently
 * of that load.
 */
#include "progression/ItemSelectEra.hpp"

#include "data/catalogue/CreatureCollectionTree.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "ui/UiToolkitExtension.hpp"

namespace Mub {

void ItemSelectEra::setInfo(const CreatureItem* const& kind) {
    BaseItem::setInfo(kind);
    if (engine::Label* label = nameEra.get()) {
        const CreatureCollectionTree* tree =
            kind != nullptr ? GameDatabase::Instance().getTreeByLeader(kind->itemID) : nullptr;
        // The name is blanked for no kind, and also for a kind that leads no tree.
        label->setText(tree != nullptr ? tree->className.Value() : std::string());
    }
    engine::Sprite* picture = icon.get();
    if (picture == nullptr) return;
    if (kind == nullptr) {
        picture_.cancel();
        return;
    }
    // Copied by value, because the callback may run after this call has returned.
    const engine::Vec2 box = claim;
    picture_.load(*kind, "Default", *picture, [box](engine::Sprite& shown) {
        KepaEngine::Tools::UiToolkitExtension::MakePixelPerfectClaimIn(&shown, box);
    });
}

void ItemSelectEra::setEnable(bool selectable) {
    const engine::Color tint = selectable ? engine::Color::white() : kGrey;
    if (engine::Sprite* picture = icon.get()) picture->setColor(tint);
    if (engine::Sprite* own = card.get()) own->setColor(tint);
}

}  // namespace Mub
