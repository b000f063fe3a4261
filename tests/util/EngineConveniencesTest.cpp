/*
 * Checks small conveniences around the engine: picking an atlas member by name, finding a camera
 * by its object's name, layer masks, copying templates into the scene, and time that ignores the
 * time scale. The tests share no state; each creates its own Engine, and the last one also reads
 * RealTime before an engine exists.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetManifest.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/assets/BasicAssets.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Templates.hpp"
#include "support/TempDir.hpp"
#include "util/CameraExtension.hpp"
#include "util/InstantiateObjects.hpp"
#include "util/RealTime.hpp"
#include "util/ResourceExtension.hpp"

namespace {

using namespace KepaEngine::Tools;

TEST(ResourceExtension, LoadAtlasPicksAMemberByNameAtOnce) {
    mubtest::TempDir dir;
    dir.write("frame_on.txt", "on");
    dir.write("frame_off.txt", "off");
    // The atlas lists its members by address, while the lookups below use the file name without
    // its extension: "Frames/off" is found as "frame_off".
    dir.write("switch.json", R"({"sprites": ["Frames/on", "Frames/off"]})");
    engine::Engine engine;
    auto& assets = engine.extension<engine::AssetSystem>();
    assets.setRoot("content", dir.path());
    assets.manifest().add("Frames/on", "text", "frame_on.txt");
    assets.manifest().add("Frames/off", "text", "frame_off.txt");
    assets.manifest().add("Atlas/Switch", "atlas", "switch.json");
    assets.manifest().add("Frames/lonely", "text", "frame_on.txt");

    auto off = ResourceExtension::LoadAtlasAs<engine::TextAsset>("Atlas/Switch", "frame_off");
    ASSERT_TRUE(off);
    EXPECT_EQ(off->text(), "off");
    // The member returned is the asset system's cached object itself, not a second copy.
    EXPECT_EQ(ResourceExtension::LoadAtlas("Atlas/Switch", "frame_on"), assets.cached("Frames/on"));
    EXPECT_EQ(ResourceExtension::LoadAtlas("Atlas/Switch", "frame_dim"), nullptr);
    EXPECT_EQ(ResourceExtension::LoadAtlas("Atlas/Nope", "frame_on"), nullptr);
    EXPECT_EQ(ResourceExtension::LoadAtlas("Frames/lonely", "frame_on"), nullptr) << "not an atlas";
}

TEST(CameraExtension, FindsLiveCamerasByObjectName) {
    engine::Engine engine;
    EXPECT_EQ(CameraExtension::getCameraByName("UICamera"), nullptr);
    auto* off = engine.activeScene().createObject("UICamera");
    // A disabled camera of the same name, created first, so the search has to pass over it and go
    // on to the live one.
    off->addComponent<engine::Camera>()->setEnabled(false);
    auto* ui = engine.activeScene().createObject("UICamera")->addComponent<engine::Camera>();
    auto* map = engine.activeScene().createObject("MapCamera")->addComponent<engine::Camera>();
    EXPECT_EQ(CameraExtension::getCameraByName("UICamera"), ui);
    EXPECT_EQ(CameraExtension::getCameraByName("MapCamera"), map);
    // Deactivating the object hides its camera from the search just as disabling the component
    // does.
    map->gameObject().setActive(false);
    EXPECT_EQ(CameraExtension::getCameraByName("MapCamera"), nullptr);
}

TEST(Camera, ShowsTheLayersOfItsMask) {
    engine::Engine engine;
    auto* camera = engine.activeScene().createObject("cam")->addComponent<engine::Camera>();
    EXPECT_TRUE(camera->showsLayer(0));
    EXPECT_TRUE(camera->showsLayer(31));
    // Bit n stands for layer n, so this mask shows layer 5 alone. Layers -1 and 32 have no bit in
    // a 32-bit mask and must be refused before any shift, since shifting by such an amount is
    // undefined in C++.
    camera->cullingMask = 1u << 5;
    EXPECT_TRUE(camera->showsLayer(5));
    EXPECT_FALSE(camera->showsLayer(4));
    EXPECT_FALSE(camera->showsLayer(-1));
    EXPECT_FALSE(camera->showsLayer(32));
}

TEST(InstantiateObjects, ExcuteCopiesEveryTemplateOnce) {
    engine::Engine engine;
    int built = 0;
    engine.templates().add("Sparkles", [&](engine::SceneObject& root) {
        ++built;
        root.createChild("spark");
    });
    auto* holder = engine.activeScene().createObject("extras");
    auto* maker = holder->addComponent<InstantiateObjects>();
    // The unknown name in the middle must not stop the run: both "Sparkles" entries are still
    // built.
    maker->_objects = {"Sparkles", "Unknown", "Sparkles"};
    maker->excute();
    EXPECT_EQ(built, 2);
    auto roots = engine.activeScene().roots();
    // The holder itself plus two copies; the copies become roots of the scene and not children of
    // the holder.
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[1]->name(), "Sparkles");
    EXPECT_NE(roots[2]->find("spark"), nullptr);
}

TEST(RealTime, IgnoresTheTimeScale) {
    EXPECT_EQ(RealTime::time(), 0.0);
    engine::Engine engine;
    engine.tick(0.5);
    engine.setTimeScale(0.0f);
    engine.tick(0.25);
    // Real time adds both ticks, 0.5 + 0.25 = 0.75, while the engine's scaled time stops at 0.5
    // because the second tick ran at scale 0.
    EXPECT_DOUBLE_EQ(RealTime::time(), 0.75);
    EXPECT_DOUBLE_EQ(RealTime::deltaTime(), 0.25);
    EXPECT_DOUBLE_EQ(engine.time().time, 0.5);
}

}  // namespace
