#include "scenes/MainSceneBuilder.hpp"

#include <string>

#include "audio/BoxSetting.hpp"
#include "audio/SoundManager.hpp"
#include "core/BoxHouseAd.hpp"
#include "core/BoxTestPurchase.hpp"
#include "core/GameManager.hpp"
#include "core/SceneManager.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "map/MainScene.hpp"
#include "map/MapTemplates.hpp"
#include "missions/MissionDialogs.hpp"
#include "progression/EvolutionDialogs.hpp"
#include "progression/HUDManager.hpp"
#include "progression/ProgressionDialogs.hpp"
#include "rewards/RewardDialogs.hpp"
#include "rewards/VipDialogs.hpp"
#include "rewards/WheelDialog.hpp"
#include "shops/BoxShopCommon.hpp"
#include "shops/BoxShopCreature.hpp"
#include "shops/BoxUpgrade.hpp"
#include "shops/PackageDialogs.hpp"
#include "timers/TimeCounter.hpp"
#include "ui/UIElement.hpp"
#include "util/AssetHolder.hpp"

namespace Mub {

namespace {

void buildCatalogueObjects(engine::SceneObject& container) {
    // Kept switched off: the scene manager lifts each object out to the scene root before it
    // wakes, as only a root object can move to the persistent scene.
    container.setActive(false);
    container.createChild("AssetHolder")->addComponent<KepaEngine::Tools::AssetHolder>();
    container.createChild("GameManager")->addComponent<GameManager>();
    container.createChild("TimeCounter")->addComponent<TimeCounter>();
    container.createChild("SoundManager")->addComponent<KepaEngine::Audio::SoundManager>();
}

}  // namespace

void MainSceneBuilder::build(engine::Scene& scene) {
    engine::SceneObject* ui = scene.createObject("UI");
    ui->addComponent<engine::Panel>()->setDepth(0);

    engine::SceneObject* background = ui->createChild("Background");
    auto* backdrop = background->addComponent<engine::Sprite>();
    backdrop->setSpriteName("UI/Panel");
    backdrop->setType(engine::SpriteType::Sliced);
    backdrop->setSize({1080, 1920});
    backdrop->setColor({0.62f, 0.86f, 0.66f, 1.0f});

    // Back to front: the map pages, the HUD over them, then the dialogs the HUD opens.
    buildMainScene(*ui);
    HUDManager* hud = buildHud(*ui);
    buildProgressionDialogs(*ui);
    buildEvolutionDialogs(*ui, hud);
    buildBoxShopCreature(*ui);
    buildBoxUpgrade(*ui);
    buildBoxShopCommon(*ui);
    buildRewardDialogs(*ui);
    buildBoxWheelFortune(*ui);
    buildPackageDialogs(*ui);
    buildVipDialogs(*ui);
    buildMissionDialogs(*ui);
    BoxSetting* settings = buildBoxSetting(*ui, nullptr);
    engine::Ref<KepaEngine::Tools::UIElement> dialog(settings->container.get());
    // The outside services' own screens, over everything the game shows.
    buildBoxTestPurchase(*ui);
    buildBoxHouseAd(*ui);

    engine::SceneObject* cog = ui->createChild("Settings");
    // Level with the HUD's counters band, in the corner the band leaves free.
    cog->setLocalPosition({450.0f, 880.0f, 0.0f});
    // Drawn with the HUD: the map pages' panels would cover a widget of the root panel.
    cog->addComponent<engine::Panel>()->setDepth(30);
    auto* icon = cog->addComponent<engine::Sprite>();
    icon->setSpriteName("UI/Settings");
    icon->setSize({128, 128});
    icon->setDepth(10);
    cog->addComponent<engine::BoxCollider>();
    cog->addComponent<engine::Button>()->onClicked.add([dialog] {
        if (dialog) dialog->show();
    });
}

void MainSceneBuilder::registerWith(engine::Engine& engine) {
    engine.registerScene(std::string(kName), [](engine::Scene& scene) { build(scene); });
    engine.templates().add(SceneManager::kCatalogueObjectsTemplate, buildCatalogueObjects);
    registerMapTemplates(engine);
    registerProgressionTemplates(engine);
    registerRewardTemplates(engine);
    registerPackageTemplates(engine);
    registerMissionTemplates(engine);
}

}  // namespace Mub
