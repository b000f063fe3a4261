/*
 * Checks the view helpers on live engine objects: fitting pictures into boxes, placing added
 * interface above its parent, giving materials a render queue beside a widget, scaling a layout or
 * cropping a camera to a shape, and tracing a picture's opaque pixels into a collider. Several
 * tests walk a table of cases and tear down what a row built before the next begins. Set-up order
 * matters: modifiers are configured while their object is inactive, frames run before draw orders
 * are read, and the shared outline cache is cleared before use.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/TextureAsset.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/ui/OutlineCollider.hpp"
#include "engine/ui/Sprite.hpp"
#include "support/UiFixture.hpp"
#include "ui/CropCamera.hpp"
#include "ui/QueuedRenderer.hpp"
#include "ui/RenderQueueModifier.hpp"
#include "ui/ScaleConfig.hpp"
#include "ui/ScaleResolution.hpp"
#include "ui/SpriteToMesh.hpp"
#include "ui/UiToolkitExtension.hpp"
#include "ui/UiToolkitSupport.hpp"

namespace mubtest {
namespace {

using engine::Vec2;
using namespace KepaEngine::Tools;

class ViewHelpersTest : public UiFixture {};

TEST_F(ViewHelpersTest, PicturesFitInsideTheirBoxKeepingTheirShape) {
    struct Case {
        const char* picture;
        Vec2 native;
        Vec2 box;
        Vec2 fitted;
    };
    // The smaller of the two box-to-picture ratios scales both sides. For "odd" these are 70/100 =
    // 0.7 and 70/30 = 2.33, so 0.7 wins and gives 70 x 21.
    const std::vector<Case> cases = {
        {"wide", {300, 150}, {100, 100}, {100, 50}},   {"tall", {50, 200}, {100, 100}, {25, 100}},
        {"banner", {400, 100}, {200, 200}, {200, 50}}, {"odd", {100, 30}, {70, 70}, {70, 21}},
        {"unknown", {0, 0}, {100, 100}, {33, 44}},  // size unknown: left alone
        {"boxless", {300, 150}, {0, 100}, {33, 44}},
    };
    std::map<std::string, Vec2> sizes;
    for (const Case& c : cases) {
        // A picture with no native size is kept out of the map, so the size source below answers
        // nullopt for it.
        if (c.native.x > 0) sizes[c.picture] = c.native;
    }
    // The map is captured by copy, so the source does not depend on this test's locals however
    // long the fixture keeps it.
    ui.setTextureSizeSource([sizes](const std::string& address) -> std::optional<Vec2> {
        const auto it = sizes.find(address);
        return it == sizes.end() ? std::nullopt : std::optional<Vec2>(it->second);
    });
    for (const Case& c : cases) {
        // Each sprite starts at 33 x 44, the size expected back when the picture's size is unknown
        // or the box has no width.
        auto& sprite = widget<engine::Sprite>(root(), c.picture, {0, 0}, {33, 44});
        sprite.setSpriteName(c.picture);
        // A scale other than 1 shows that fitting changes the widget's size and leaves the
        // object's scale alone.
        sprite.gameObject().setLocalScale({2, 2, 1});
        UiToolkitExtension::MakePixelPerfectClaimIn(&sprite, c.box);
        EXPECT_EQ(sprite.size(), c.fitted) << c.picture;
        EXPECT_EQ(sprite.gameObject().localScale(), (engine::Vec3{2, 2, 1})) << c.picture;
    }
}

TEST_F(ViewHelpersTest, AddedInterfaceDrawsAboveTheWidgetItIsAddedTo) {
    engine.templates().add("Badge", [](engine::SceneObject& badge) {
        badge.addComponent<SolidWidget>()->setDepth(0);
        badge.createChild("Count")->addComponent<SolidWidget>()->setDepth(2);
    });
    auto& card = widget(root(), "Card", {0, 0}, {100, 100}, 10);
    engine::SceneObject* badge = UiToolkitSupport::addChildObjectUi(&card.gameObject(), "Badge");
    ASSERT_NE(badge, nullptr);
    // The whole copy is raised by the card's depth plus one, which keeps its inner order: 0
    // becomes 10 + 1 + 0 = 11 and the child's 2 becomes 13.
    EXPECT_EQ(badge->getComponent<engine::Widget>()->depth(), 11);
    EXPECT_EQ(badge->find("Count")->getComponent<engine::Widget>()->depth(), 13);

    auto& layer = root("Layer");
    panel(layer, 5);
    // This parent carries a panel, so the template's depths are kept as they were built.
    engine::SceneObject* own = UiToolkitSupport::addChildObjectUi(&layer, "Badge");
    EXPECT_EQ(own->getComponent<engine::Widget>()->depth(), 0) << "its own panel orders it";
    EXPECT_EQ(UiToolkitSupport::addChildObjectUi(&layer, "NoSuchTemplate"), nullptr);
}

// A renderer outside the toolkit with one shared material, for the queue rules.
class MeshRenderer : public engine::Component, public IQueuedRenderer {
  public:
    // One default material, so that a renderer has a shared queue to change; the table takes 3000
    // as its untouched value.
    MeshRenderer() { shared.push_back(std::make_shared<RenderMaterial>()); }
    std::vector<std::shared_ptr<RenderMaterial>>& sharedMaterials() override { return shared; }
    RenderMaterial& material() override { return own; }
    bool isSpriteRenderer() const override { return sprite; }

    std::vector<std::shared_ptr<RenderMaterial>> shared;
    // Starts at queue 0, so a 0 in the table's ownMaterial column means that the modifier left
    // this material alone.
    RenderMaterial own{"own", 0};
    bool sprite = false;
};

TEST_F(ViewHelpersTest, RenderersTakeTheQueueBesideTheirWidget) {
    struct Case {
        const char* name;
        RenderType type;
        bool sharedMat;
        bool includeChild;
        int ownShared, ownMaterial, childShared;  // queues after one frame; 3000 untouched
    };
    // The target is drawn first, at order 0, so the queue is 3000 plus -1, 0 or 1 for BACK, SAME
    // and FRONT. With sharedMat off the number goes to the renderer's own material and the shared
    // ones stay at 3000. With includeChild off the child keeps 3000.
    const std::vector<Case> cases = {
        {"behind", RenderType::BACK, true, true, 2999, 0, 2999},
        {"in front", RenderType::FRONT, true, true, 3001, 0, 3001},
        {"same", RenderType::SAME, true, true, 3000, 0, 3000},
        {"own materials", RenderType::FRONT, false, true, 3000, 3001, 3000},
        {"own object only", RenderType::BACK, true, false, 2999, 0, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& scene = root(c.name);
        auto& target = widget(scene, "Creature", {0, 0}, {100, 100}, -100);  // drawn first
        auto& effect = child(scene, "Effect");
        auto* mesh = effect.addComponent<MeshRenderer>();
        auto* childMesh = child(effect, "Spark").addComponent<MeshRenderer>();
        // Held inactive while the modifier is added and its fields are set, so that it first
        // becomes enabled with its target and type in place.
        effect.setActive(false);
        auto* modifier = effect.addComponent<RenderQueueModifier>();
        modifier->m_type = c.type;
        modifier->sharedMat = c.sharedMat;
        modifier->isIncludeChild = c.includeChild;
        modifier->m_target = &target;
        effect.setActive(true);
        frames();
        EXPECT_EQ(target.drawOrder(), 0);
        EXPECT_EQ(mesh->shared[0]->renderQueue, c.ownShared);
        EXPECT_EQ(mesh->own.renderQueue, c.ownMaterial);
        EXPECT_EQ(childMesh->shared[0]->renderQueue, c.childShared);
        // Removes this row's target and lets a frame pass, so that the next row's target is again
        // the first thing drawn.
        scene.destroy();
        frames();
    }
}

TEST_F(ViewHelpersTest, MaterialListsTakeTheQueuePlusTheirDelta) {
    auto& target = widget(root(), "Dialog", {0, 0}, {100, 100}, -100);
    auto& effect = root("Effect");
    effect.setActive(false);
    auto* modifier = effect.addComponent<RenderQueueModifier>();
    auto glow = std::make_shared<RenderMaterial>();
    auto rays = std::make_shared<RenderMaterial>();
    // Each entry pairs a material with an offset added to the common queue. Beside a target at
    // order 0 that queue is 3001, so the offsets 0 and 5 give 3001 and 3006.
    modifier->mats = {{glow, 0}, {rays, 5}};
    modifier->setTarget(&target);
    effect.setActive(true);
    frames();
    EXPECT_EQ(glow->renderQueue, 3001);
    EXPECT_EQ(rays->renderQueue, 3006);

    auto& later = widget(root(), "Later", {0, 0}, {100, 100}, 100);
    modifier->setTarget(&later);  // follows the new widget from its next draw
    frames();
    // Computed from the widget's real draw order, since that depends on what else is drawn before
    // it.
    EXPECT_EQ(glow->renderQueue, 3000 + later.drawOrder() + 1);
}

TEST_F(ViewHelpersTest, TheWiderDesignShrinksToTheWindowOnlyWhenConstrained) {
    struct Case {
        bool config;
        bool enabled;
        bool constrained;
        Vec2 design;
        float scale;
    };
    // The factor is 1080 / 1440 = 0.75 for the wide design. A 720 design is not enlarged to fill
    // the width, and without a config, or with either of its switches off, the scale stays at 1.
    const std::vector<Case> cases = {
        {true, true, true, {1440, 1920}, 0.75f}, {true, true, true, {1080, 1920}, 1.0f},
        {true, true, true, {720, 1920}, 1.0f},   {true, true, false, {1440, 1920}, 1.0f},
        {true, false, true, {1440, 1920}, 1.0f}, {false, true, true, {1440, 1920}, 1.0f},
    };
    for (const Case& c : cases) {
        // Stays null in the row without a config, so that the clean-up destroys only what was
        // made.
        engine::SceneObject* configHolder = nullptr;
        if (c.config) {
            configHolder = &root("Config");
            auto* config = configHolder->addComponent<ScaleConfig>();
            config->isEnable = c.enabled;
            config->isContraint = c.constrained;
        }
        auto& layout = root("UI");
        layout.addComponent<ScaleResolution>()->defaultResolution = c.design;
        frames();
        EXPECT_FLOAT_EQ(layout.localScale().x, c.scale) << c.design.x << " " << c.constrained;
        // Only the plane of the screen is scaled; depth must stay at 1 even in the 0.75 row.
        EXPECT_FLOAT_EQ(layout.localScale().z, 1.0f);
        EXPECT_EQ(ScaleConfig::InstanceRaw() != nullptr, c.config) << "never made on demand";
        layout.destroy();
        if (configHolder) configHolder->destroy();
        // The last row expects no ScaleConfig at all, so the one from the row before must be gone
        // by then.
        frames();
    }
}

TEST_F(ViewHelpersTest, TheCameraDrawsInABandOfTheRightShape) {
    struct Case {
        Vec2 ratio;
        bool cropY;
        engine::Rect band;
    };
    // The bands are fractions of a 1080 x 1920 window, centred. A 720 x 1920 shape needs 720/1080
    // = 2/3 of the width and leaves 1/6 on each side. A 1080 x 1440 shape needs 1440/1920 = 0.75
    // of the height and leaves 0.125 above and below, but only if cropY is set. A zero side gives
    // the full window.
    const std::vector<Case> cases = {
        {{720, 1920}, false, {1.0f / 6.0f, 0, 2.0f / 3.0f, 1}},
        {{1080, 1440}, true, {0, 0.125f, 1, 0.75f}},
        {{1080, 1440}, false, {0, 0, 1, 1}},
        {{1080, 1920}, true, {0, 0, 1, 1}},
        {{0, 1920}, true, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        auto* crop = root("Camera").addComponent<CropCamera>();
        crop->realRatio = c.ratio;
        crop->cropY = c.cropY;
        crop->cropCamera();
        EXPECT_NEAR(crop->rect.x, c.band.x, 1e-5f) << c.ratio.x << "x" << c.ratio.y;
        EXPECT_NEAR(crop->rect.y, c.band.y, 1e-5f);
        EXPECT_NEAR(crop->rect.width, c.band.width, 1e-5f);
        EXPECT_NEAR(crop->rect.height, c.band.height, 1e-5f);
    }
}

// An 8 x 8 picture whose opaque pixels form a 4 x 2 block: columns 2..5, rows 1..2 (top down).
engine::TextureAsset blockPicture() {
    // Four bytes per pixel, all zero, so every pixel starts transparent. The loop sets just the
    // alpha byte, the fourth: for row 1, column 2 that is index (8 + 2) * 4 + 3 = 43.
    std::vector<unsigned char> rgba(8 * 8 * 4, 0);
    for (int row = 1; row <= 2; ++row) {
        for (int x = 2; x <= 5; ++x)
            rgba[(row * 8 + x) * 4 + 3] = 255;
    }
    rgba[(6 * 8 + 0) * 4 + 3] = 100;  // faint: not part of the outline
    return engine::TextureAsset(8, 8, std::move(rgba), {});
}

TEST_F(ViewHelpersTest, TheOutlineHugsTheOpaquePixelsAndIsCached) {
    // The cache outlives a single test and another test uses the same name, so a leftover mesh
    // could be returned in place of a new one.
    SpriteToMesh::clearCache();
    const engine::TextureAsset picture = blockPicture();
    const auto mesh = SpriteToMesh::meshFromTexture(picture, "Creatures/Block");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertices.size(), 4u);
    EXPECT_EQ(mesh->triangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    // Mesh coordinates have their origin at the picture's centre with y pointing up. Columns 2..5
    // span 2 - 4 = -2 to 6 - 4 = 2, and rows 1..2 span 4 - 3 = 1 to 4 - 1 = 3.
    EXPECT_EQ(mesh->bounds, (engine::Rect{-2, 1, 4, 2}));
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        const auto v = mesh->vertices[i];
        // Turns a centred position back into a fraction of the picture, with v counted from the
        // top: the corner (-2, 3) gives (0.25, 0.125).
        EXPECT_FLOAT_EQ(mesh->uv[i].x, (v.x + 4) / 8);
        EXPECT_FLOAT_EQ(mesh->uv[i].y, (4 - v.y) / 8);
    }
    // A second texture object under the same name returns the very same mesh, so the name is the
    // cache key and the pixels are not read again.
    EXPECT_EQ(SpriteToMesh::meshFromTexture(blockPicture(), "Creatures/Block"), mesh);

    const engine::TextureAsset clear(4, 4, std::vector<unsigned char>(64, 0), {});
    EXPECT_EQ(SpriteToMesh::meshFromTexture(clear, "Clear"), nullptr);
}

TEST_F(ViewHelpersTest, ACreaturesColliderFollowsItsDrawnShape) {
    SpriteToMesh::clearCache();
    // Called for its effect on the cache: it stores the outline under the name the sprite receives
    // below.
    SpriteToMesh::meshFromTexture(blockPicture(), "Creatures/Block");
    auto& sprite = widget<engine::Sprite>(root(), "Creature", {100, 0}, {80, 80});
    sprite.setSpriteName("Creatures/Block");
    auto* collider = sprite.gameObject().addComponent<engine::OutlineCollider>();
    ASSERT_TRUE(SpriteToMesh::fitCollider(*collider, sprite));
    // The picture is drawn ten times its size: the block spans x -20..20, y 10..30.
    EXPECT_TRUE(collider->containsPoint({100, 20}));
    // Relative to the sprite's centre at (100, 0) this is (19, 29), just inside the block's corner
    // at (20, 30). The x of 125 further down lies 25 out: within the sprite's half width of 40,
    // yet outside the outline.
    EXPECT_TRUE(collider->containsPoint({119, 29}));
    EXPECT_FALSE(collider->containsPoint({100, -20})) << "the empty part of the picture";
    EXPECT_FALSE(collider->containsPoint({125, 20}));

    sprite.setSpriteName("");
    EXPECT_FALSE(SpriteToMesh::fitCollider(*collider, sprite));
}

}  // namespace
}  // namespace mubtest
