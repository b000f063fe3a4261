#include "rewards/ItemWheel.hpp"

#include <string>

#include "data/catalogue/WheelConfig.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Sprite.hpp"
#include "rewards/BoxWheelFortune.hpp"
#include "ui/UiToolkitExtension.hpp"

namespace Mub {

void ItemWheel::awake() {
    if (engine::Sprite* picture = skin.get()) cacheSize = picture->size();
}

void ItemWheel::setInfos(const std::vector<const WheelConfig*>& configs) {
    cacheInfos = configs;
    randomSkin();
}

void ItemWheel::randomSkin() {
    if (isFixSkin && cacheFix != nullptr) {
        show(cacheFix);
        return;
    }
    if (cacheInfos.empty()) return;
    const int pick = engine().random().range(0, static_cast<int>(cacheInfos.size()));
    show(cacheInfos[static_cast<std::size_t>(pick)]);
}

void ItemWheel::fixSkin(const WheelConfig* config) {
    cacheFix = config;
    isFixSkin = config != nullptr;
}

void ItemWheel::resetToBegin() {
    isFixSkin = false;
}

void ItemWheel::show(const WheelConfig* config) {
    shown_ = config;
    engine::Sprite* picture = skin.get();
    if (picture == nullptr || config == nullptr) return;
    picture->setSpriteName(BoxWheelFortune::getICon(*config));
    // The box first: a picture whose size is not known yet still fills its window.
    picture->setSize(cacheSize);
    KepaEngine::Tools::UiToolkitExtension::MakePixelPerfectClaimIn(picture, cacheSize);
}

}  // namespace Mub
