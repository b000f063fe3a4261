/*
 * Content is set up first, then the renderer is given the engine's assets and handed to its UI;
 * the destructor undoes the two links in reverse. The engine is only borrowed, so it must outlive
 * the stage.
 */
#include "support/ScreenshotStage.hpp"

#include <filesystem>

#include "engine/assets/AssetSystem.hpp"
#include "engine/l10n/Localization.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/UiSystem.hpp"
#include "scenes/GameStartup.hpp"

namespace mubtest {

void useShippedContent(engine::Engine& engine) {
    const std::filesystem::path source(MUB_SOURCE_DIR);
    auto& assets = engine.extension<engine::AssetSystem>();
    assets.setDeterministic(true);
    assets.useContentFolder(source / "content");
    assets.setRoot("generated", std::filesystem::path(MUB_TEST_BIN_DIR) / "generated");
    Mub::GameStartup::registerAssetKinds(engine);
    auto& strings = engine.extension<engine::Localization>();
    strings.setStringsDir(source / "content" / "strings");
    strings.setLanguage("en");
}

ScreenshotStage::ScreenshotStage(engine::Engine& engine) : engine_(engine) {
    useShippedContent(engine_);
    renderer.setAssets(&engine_.extension<engine::AssetSystem>());
    engine::UiSystem::of(engine_).setRenderer(&renderer);
}

ScreenshotStage::~ScreenshotStage() {
    // The UI lets go first, while the renderer is still whole; the member itself is destroyed only
    // after this body ends.
    engine::UiSystem::of(engine_).setRenderer(nullptr);
    renderer.setAssets(nullptr);
}

engine::SceneObject& meadowUi(engine::Engine& engine) {
    engine::SceneObject* ui = engine.activeScene().createObject("UI");
    ui->addComponent<engine::Panel>();
    auto* meadow = ui->createChild("Background")->addComponent<engine::Sprite>();
    meadow->setSpriteName("UI/Panel");
    // Slicing stretches the middle of the sprite and keeps its borders at their own size, so the
    // small frame can cover 1080 x 1920.
    meadow->setType(engine::SpriteType::Sliced);
    meadow->setSize({1080, 1920});
    meadow->setColor({0.62f, 0.86f, 0.66f, 1.0f});
    return *ui;
}

}  // namespace mubtest
