/*
 * Fills one strip slot: the bar and the tint are set at once from the status, and the picture
 * follows through PictureSlot.
 */
#include "progression/ItemUnlockSmall.hpp"

#include "data/catalogue/CreatureItem.hpp"
#include "engine/ui/Sprite.hpp"
#include "ui/UiToolkitExtension.hpp"

namespace Mub {

void ItemUnlockSmall::setInfo(const CreatureInfoSatus& status) {
    BaseItem::setInfo(status);
    showStatus(status.current, status.isUnlock);
    engine::Sprite* picture = icon.get();
    if (picture == nullptr) return;
    // Set before the load, so the picture already has the right tint when it arrives.
    picture->setColor(status.isUnlock ? engine::Color::white() : engine::Color::black());
    if (status.kind == nullptr) {
        // Keeps a late picture of the previous kind off this slot.
        picture_.cancel();
        return;
    }
    const engine::Vec2 box = claim;
    picture_.load(*status.kind, "Default", *picture, [box](engine::Sprite& shown) {
        KepaEngine::Tools::UiToolkitExtension::MakePixelPerfectClaimIn(&shown, box);
    });
}

}  // namespace Mub
