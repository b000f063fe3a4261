/*
 * Fits a shop layer's background card around its header and active rows, and supplies the crystal
 * layer's bonus. Enabling and listing both run the base step first and then measure, so the card
 * follows the rows as they stand afterwards.
 */
#include "shops/LayerShops.hpp"

#include <optional>

#include "core/GameManager.hpp"
#include "engine/render/Rect.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/UiBounds.hpp"

namespace Mub {

namespace {

// Returns the smallest rectangle holding both; a missing one leaves the other unchanged.
std::optional<engine::Rect> joined(std::optional<engine::Rect> a, std::optional<engine::Rect> b) {
    if (!a) return b;
    if (!b) return a;
    const float left = std::min(a->left(), b->left());
    const float bottom = std::min(a->bottom(), b->bottom());
    const float right = std::max(a->right(), b->right());
    const float top = std::max(a->top(), b->top());
    return engine::Rect{left, bottom, right - left, top - bottom};
}

}  // namespace

void LayerShopFramed::onEnable() {
    BaseLayerShop::onEnable();
    resizeBoxOut();
}

void LayerShopFramed::reload() {
    BaseLayerShop::reload();
    _isInitDone = true;
    resizeBoxOut();
}

void LayerShopFramed::resizeBoxOut() {
    engine::Sprite* card = boxOut.get();
    if (card == nullptr) return;
    std::optional<engine::Rect> around;
    for (SimpleItemShop* row : getActiveItems())
        around = joined(around, engine::widgetBounds(row->gameObject()));
    if (engine::SceneObject* title = header.get()) {
        // A hidden header takes no room in the card.
        if (title->activeSelf()) around = joined(around, engine::widgetBounds(*title));
    }
    // With nothing to measure, the card keeps its last place and size.
    if (!around) return;
    engine::SceneObject& holder = card->gameObject();
    engine::SceneObject* parent = holder.parent();
    if (parent == nullptr) return;
    // The bounds are in world space, while the card is placed relative to its parent.
    const engine::Rect local = engine::worldToLocal(*parent, *around);
    const engine::Vec2 centre = local.center();
    holder.setLocalPosition({centre.x, centre.y, holder.localPosition().z});
    // Padding counts on both sides: 900 x 500 becomes 948 x 548.
    card->setSize({local.width + 2.0f * kPadding, local.height + 2.0f * kPadding});
}

float LayerShopCrystal::getBonusForItem(const ShopItemInfo& item) {
    (void)item;
    return GameManager::loadSetting<float>(shopbuy::kBonusCrystalKey, 0.0f);
}

}  // namespace Mub
