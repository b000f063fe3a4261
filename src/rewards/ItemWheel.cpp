#include "rewards/ItemWheel.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/catalogue/WheelConfig.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Sprite.hpp"
#include "rewards/BoxWheelFortune.hpp"
#include "ui/KepaParallax.hpp"
#include "ui/UiToolkitExtension.hpp"

namespace Mub {

namespace {

// Reel speed (reel lengths a second) at which a symbol is drawn fully blurred.
constexpr float kBlurSpeed = 2.6f;
// At full blur: how much longer along the reel, and how see-through.
constexpr float kBlurStretch = 0.3f;
constexpr float kBlurFade = 0.4f;
// Creature pictures leave room round the body: they are fitted a little larger.
constexpr float kCreatureScale = 1.2f;

}  // namespace

void ItemWheel::awake() {
    if (engine::Sprite* picture = skin.get()) cacheSize = picture->size();
}

void ItemWheel::lateUpdate() {
    const KepaEngine::Tools::KepaParallax* reel = parrent.get();
    engine::Sprite* picture = skin.get();
    if (reel == nullptr || picture == nullptr) return;
    const float blur = std::min(1.0f, std::fabs(reel->currentSpeed()) / kBlurSpeed);
    if (std::fabs(blur - blur_) < 0.01f && (blur > 0.0f || blur_ == 0.0f)) return;
    blur_ = blur;
    for (engine::Sprite* drawn : {picture, backdrop.get()}) {
        if (drawn == nullptr) continue;
        drawn->gameObject().setLocalScale({1.0f, 1.0f + kBlurStretch * blur, 1.0f});
        drawn->setColor(engine::Color::white().withAlpha(1.0f - kBlurFade * blur));
    }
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
    const bool creature =
        config->itemType == TypeItem::CREATUREDOWN5 || config->itemType == TypeItem::CREATUREDOWN2;
    if (engine::Sprite* behind = backdrop.get()) {
        behind->gameObject().setActive(creature);
        behind->setSpriteName(config->itemType == TypeItem::CREATUREDOWN2 ? "Wheel/CreatureNear"
                                                                          : "Wheel/CreatureFar");
    }
    const engine::Vec2 box =
        creature ? engine::Vec2{cacheSize.x * kCreatureScale, cacheSize.y * kCreatureScale}
                 : cacheSize;
    // The box first: a picture whose size is not known yet still fills its window.
    picture->setSize(box);
    KepaEngine::Tools::UiToolkitExtension::MakePixelPerfectClaimIn(picture, box);
}

}  // namespace Mub
