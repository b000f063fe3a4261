/*
 * Shows a creature on one card and keeps its picture and name drawn above that card. The size
 * taken in awake is the box that setInfo fits every loaded picture into, so awake has to run
 * before setInfo.
 */
#include "progression/ItemCreatureUI.hpp"

#include "data/catalogue/CreatureItem.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "ui/UiToolkitExtension.hpp"

namespace Mub {

void ItemCreatureUI::awake() {
    if (engine::Sprite* picture = icon.get()) cacheSize = picture->size();
    // A widget assigned beforehand is kept; the card's own is only the fallback.
    if (!widgetParent) widgetParent = gameObject().getComponent<engine::Widget>();
}

void ItemCreatureUI::setInfo(const CreatureItem* const& kind) {
    BaseItem::setInfo(kind);
    if (engine::Label* name = nameMub.get()) {
        name->setText(kind != nullptr ? kind->displayNameItem.Value() : "");
    }
    engine::Sprite* picture = icon.get();
    if (picture == nullptr) return;
    if (kind == nullptr) {
        // Without the cancel, a picture still loading for the previous kind could arrive on the
        // emptied card.
        picture_.cancel();
        picture->gameObject().setActive(false);
        return;
    }
    picture->gameObject().setActive(true);
    const engine::Vec2 box = cacheSize;
    picture_.load(*kind, "Default", *picture, [box](engine::Sprite& shown) {
        KepaEngine::Tools::UiToolkitExtension::MakePixelPerfectClaimIn(&shown, box);
    });
}

void ItemCreatureUI::lateUpdate() {
    const engine::Widget* card = widgetParent.get();
    if (card == nullptr) return;
    // A card at depth 7 lifts both to at least 8; larger depths stay as they are.
    const int above = card->depth() + 1;
    if (engine::Sprite* picture = icon.get(); picture != nullptr && picture->depth() < above) {
        picture->setDepth(above);
    }
    if (engine::Label* name = nameMub.get(); name != nullptr && name->depth() < above) {
        name->setDepth(above);
    }
}

}  // namespace Mub
