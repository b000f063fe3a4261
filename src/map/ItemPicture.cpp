#include "map/ItemPicture.hpp"

#include "data/catalogue/BaseItemGame.hpp"
#include "engine/ui/Sprite.hpp"
#include "ui/UiToolkitExtension.hpp"

namespace Mub {

bool showItemPicture(engine::Sprite& sprite, const BaseItemGame& item, std::string_view state,
                     engine::Vec2 box) {
    const KepaEngine::Tools::IconBehavior* picture = item.getSpriteInfoForState(state);
    if (picture == nullptr || !picture->Icon.hasAddress()) {
        picture = item.getSpriteInfoForState("Default");
    }
    if (picture == nullptr || !picture->Icon.hasAddress()) return false;
    sprite.setSpriteName(picture->Icon.address());
    // The box first: a picture whose size is not known yet still fills its place.
    sprite.setSize(box);
    KepaEngine::Tools::UiToolkitExtension::MakePixelPerfectClaimIn(&sprite, box);
    return true;
}

}  // namespace Mub
