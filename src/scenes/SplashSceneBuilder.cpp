/*
 * Assembles the loading screen and the splash object in code, so the tree's shape, sizes and draw
 * order are all decided here. The manager is linked to the panel, the filled bar and the label as
 * each is made, and it works through those three links. registerWith hands the build to the engine
 * as a callback, and nothing is created until that callback runs.
 */
#include "scenes/SplashSceneBuilder.hpp"

#include <string>

#include "core/SceneManager.hpp"
#include "core/SplashScene.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"

namespace Mub {

namespace {

// Above every dialog of the game (they sit at depth 100), so nothing shows through a load.
constexpr int kOverlayDepth = 1000;
// The bar's back and its fill share these three values, so the fill covers the back exactly at
// full progress. Sizes are in the same units as the 1080 by 1920 background.
constexpr float kBarWidth = 760.0f;
constexpr float kBarHeight = 56.0f;
constexpr float kBarY = -620.0f;

// Depths order the pictures within the screen: background 0, logo and bar back 1, fill 2, and the
// label made later at 3. `at` is relative to `parent`.
engine::Sprite& addSprite(engine::SceneObject& parent, const char* name, const char* picture,
                          engine::Vec2 at, engine::Vec2 size, int depth) {
    engine::SceneObject* o = parent.createChild(name);
    o->setLocalPosition(engine::Vec3(at));
    auto* sprite = o->addComponent<engine::Sprite>();
    sprite->setSpriteName(picture);
    sprite->setSize(size);
    sprite->setDepth(depth);
    return *sprite;
}

}  // namespace

SceneManager* SplashSceneBuilder::buildSceneManager(engine::Scene& scene) {
    engine::SceneObject* root = scene.createObject("SceneManager");
    auto* manager = root->addComponent<SceneManager>();

    engine::SceneObject* fade = root->createChild("Fade");
    auto* overlay = fade->addComponent<engine::Panel>();
    overlay->setDepth(kOverlayDepth);
    // Starts fully transparent, so the loading screen stays unseen until something raises the
    // alpha.
    overlay->setAlpha(0.0f);
    manager->fadeLayout = overlay;

    engine::Sprite& background =
        addSprite(*fade, "Background", "Loading/Background", {0, 0}, {1080, 1920}, 0);
    // The loading screen takes every touch, so nothing under it is played while it is up.
    background.gameObject().addComponent<engine::BoxCollider>();
    addSprite(*fade, "Logo", "Loading/Logo", {0, 380}, {820, 420}, 1);

    engine::Sprite& back =
        addSprite(*fade, "ProgressBack", "UI/ProgressBack", {0, kBarY}, {kBarWidth, kBarHeight}, 1);
    back.setType(engine::SpriteType::Sliced);
    engine::Sprite& fill =
        addSprite(*fade, "ProgressFill", "UI/ProgressFill", {0, kBarY}, {kBarWidth, kBarHeight}, 2);
    fill.setType(engine::SpriteType::Filled);
    fill.setFillDirection(engine::FillDirection::Horizontal);
    // The bar starts empty; the link on the next line is how the manager reaches it to move it.
    fill.setFillAmount(0.0f);
    manager->process = &fill;

    engine::SceneObject* text = fade->createChild("LoadingText");
    // 110 units under the bar's position: -620 - 110 = -730.
    text->setLocalPosition({0.0f, kBarY - 110.0f, 0.0f});
    auto* label = text->addComponent<engine::Label>();
    label->setText("Loading...");
    label->setSize({960, 160});
    label->setFontSize(48.0f);
    label->setWrap(true);
    label->setBold(true);
    label->setColor({1.0f, 1.0f, 1.0f, 1.0f});
    label->setOutline(4.0f, {0.36f, 0.22f, 0.52f, 1.0f});
    label->setDepth(3);
    manager->loadingcontent = label;
    return manager;
}

SceneManager* SplashSceneBuilder::build(engine::Scene& scene) {
    // Made before the splash, so the manager is already in the scene when the splash component is
    // added.
    SceneManager* manager = buildSceneManager(scene);
    scene.createObject("Splash")->addComponent<SplashScene>();
    return manager;
}

void SplashSceneBuilder::registerWith(engine::Engine& engine) {
    engine.registerScene(std::string(kName), [](engine::Scene& scene) { build(scene); });
}

}  // namespace Mub
