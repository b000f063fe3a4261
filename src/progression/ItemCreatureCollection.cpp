#include "progression/ItemCreatureCollection.hpp"

#include <string>

#include "core/GameManager.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"

namespace Mub {

namespace {

// Sizes `shown` to its picture scaled to `height`, keeping the picture's aspect, and no wider
// than `width` (when it is above 0).
void fitHeight(engine::Sprite& shown, float height, float width) {
    engine::SceneObject& object = shown.gameObject();
    const engine::Vec3 scale = object.localScale();
    object.setLocalScale(engine::Vec3::one());
    if (shown.makePixelPerfect()) {
        const float pixelWidth = shown.width();
        const float pixelHeight = shown.height();
        // An empty picture has no aspect to keep.
        if (pixelHeight > 0.0f && height > 0.0f) {
            float factor = height / pixelHeight;
            if (width > 0.0f && pixelWidth * factor > width) factor = width / pixelWidth;
            shown.setHeight(pixelHeight * factor);
            shown.setWidth(pixelWidth * factor);
        }
    }
    object.setLocalScale(scale);
}

}  // namespace

void ItemCreatureCollection::setInfo(const CreatureItem* const& kind) {
    BaseItem::setInfo(kind);
    if (kind == nullptr) {
        picture_.cancel();
        return;
    }
    if (engine::Label* name = label.get()) {
        const std::string text = kind->displayNameItem.Value();
        // Names of several words go on two lines; a single long word is shrunk instead of
        // being broken in the middle.
        name->setWrap(text.find(' ') != std::string::npos);
        name->setText(text);
    }
    engine::Sprite* picture = sprite.get();
    if (picture == nullptr) return;
    GameManager* live = GameManager::Instance();
    const CreatureInfoSaved* record =
        live != nullptr ? live->Database().getCreatureInfo(kind->itemID) : nullptr;
    const bool unlocked = record != nullptr && record->IsUnLock();
    picture->setColor(unlocked ? engine::Color::white() : engine::Color::black());
    const float height = claimHeight;
    const float width = claimWidth;
    picture_.load(*kind, "Default", *picture,
                  [height, width](engine::Sprite& shown) { fitHeight(shown, height, width); });
}

}  // namespace Mub
