// Puts the starter kit's dialog together: the time left under the title, the kit itself in a
// glow, its name, what is inside it, and the buy button with the store's price.

#include "shops/PackageDialogs.hpp"

#include <string>

#include "data/catalogue/ShopItemInfo.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/BoxUnlockNewCreature.hpp"
#include "progression/HUDManager.hpp"
#include "rewards/RewardDialogs.hpp"
#include "shops/BoxPackageInApp.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"
#include "util/LocalizedString.hpp"

namespace Mub {

namespace {

// The template the kit's model names ("Models/StarterKit" in the assets).
constexpr const char* kStarterKitModel = "Shops/StarterKit";
// The contents are shown in the reward dialog's cells: what is inside looks as it will when
// it is received.
constexpr const char* kContentCell = "Rewards/ItemRewardUI";

// Over the new-creature box that opens it, under the multiply bonus and the HUD's panels.
constexpr int kPackageDepth = 65;
constexpr engine::Vec2 kPackageFrameSize{940, 1360};

std::string packageText(const std::string& term) {
    KepaEngine::Tools::LocalizedString text{term, true, {}};
    return text.Value();
}

// White figures with the title's outline, for text set over pictures.
engine::Label& addPackageFigure(engine::SceneObject& parent, const std::string& name,
                                engine::Vec2 at, engine::Vec2 size, float fontSize, int depth) {
    engine::Label& label = kit::addLabel(parent, name, "", at, size, fontSize, depth);
    label.setBold(true);
    label.setOverflow(engine::Overflow::ShrinkContent);
    label.setColor(engine::Color::white());
    label.setOutline(fontSize >= 60.0f ? 5.0f : 3.0f, kit::kTitleOutline);
    return label;
}

// The kit as the dialog shows it: the backpack in a warm glow with two glints.
void buildStarterKitModel(engine::SceneObject& root) {
    engine::Sprite& glow = kit::addSprite(root, "Glow", "Effects/Ring", {0, 0}, {460, 460}, 2);
    glow.setColor({1.0f, 0.85f, 0.4f, 0.55f});
    kit::addSprite(root, "Kit", "Icons/StarterKit", {0, 0}, {320, 320}, 3);
    engine::Sprite& left =
        kit::addSprite(root, "Glint0", "Effects/Sparkle", {-170, 110}, {70, 70}, 4);
    left.setColor({1.0f, 0.95f, 0.6f, 1.0f});
    engine::Sprite& right =
        kit::addSprite(root, "Glint1", "Effects/Sparkle", {165, -60}, {50, 50}, 4);
    right.setColor({1.0f, 0.95f, 0.6f, 1.0f});
}

}  // namespace

void registerPackageTemplates(engine::Engine& engine) {
    registerRewardTemplates(engine);
    engine::Templates& templates = engine.templates();
    if (!templates.has(kStarterKitModel)) templates.add(kStarterKitModel, buildStarterKitModel);
}

void buildPackageDialogs(engine::SceneObject& ui) {
    registerPackageTemplates(ui.engine());
    HUDManager* hud = ui.engine().findObjectOfType<HUDManager>(true);
    kit::DialogFrame d = kit::buildDialogFrame(ui, "BoxPackageInApp", kPackageDepth,
                                               kPackageFrameSize, packageText("package.title"));
    auto* box = d.root->addComponent<BoxPackageInApp>();
    box->container = d.element;
    engine::SceneObject& frame = *d.frame;

    // The time the offer has left, under the title.
    engine::Sprite& timer =
        kit::addSprite(frame, "Time", "UI/Counter", {0, 490}, {460, 84}, 2, true);
    kit::addSprite(timer.gameObject(), "Clock", "Icons/Clock", {-185, 4}, {90, 90}, 4);
    addPackageFigure(timer.gameObject(), "Left", {30, 2}, {340, 64}, 46.0f, 3);
    box->boxTime = &timer.gameObject();

    engine::SceneObject* model = frame.createChild("Model");
    model->setLocalPosition({0, 250, 0});
    box->attachMent = model;

    box->namePackage = &addPackageFigure(frame, "Name", {0, 40}, {800, 100}, 76.0f, 5);
    engine::Label& inside = kit::addLabel(frame, "Inside", packageText("package.inside"), {0, -45},
                                          {800, 60}, 42.0f, 3);
    inside.setColor(kit::kPale);
    inside.setOverflow(engine::Overflow::ShrinkContent);

    engine::SceneObject* row = frame.createChild("Contents");
    row->setLocalPosition({0, -210, 0});
    auto* grid = row->addComponent<engine::Grid>();
    grid->cellWidth = 240.0f;
    grid->cellHeight = 280.0f;
    grid->maxPerLine = 3;
    grid->pivot = {0.5f, 0.5f};
    box->contents = row;
    box->contentTemplate = kContentCell;

    engine::Ref<BoxPackageInApp> self(box);
    engine::Button& buy = kit::addButton(frame, "Buy", "", {0, -500}, {480, 150}, 4, [self] {
        if (BoxPackageInApp* offer = self.get()) offer->buy();
    });
    buy.setNormalSprite("UI/ButtonGreen");
    if (auto* face = buy.gameObject().getComponent<engine::Sprite>()) {
        face->setSpriteName("UI/ButtonGreen");
    }
    box->price = &addPackageFigure(buy.gameObject(), "Price", {0, 4}, {420, 110}, 64.0f, 5);

    // While the store asks the player, the card waits under a veil that takes every touch.
    engine::Sprite& wait =
        kit::addSprite(frame, "Loading", "UI/Panel", {0, 0}, kPackageFrameSize, 8, true);
    wait.setColor({0.0f, 0.0f, 0.0f, 0.45f});
    wait.gameObject().addComponent<engine::BoxCollider>();
    addPackageFigure(wait.gameObject(), "Text", {0, 0}, {800, 90}, 56.0f, 9)
        .setText(packageText("package.waiting"));
    wait.gameObject().setActive(false);
    box->loading = &wait.gameObject();

    auto open = [self](const ShopItemInfo& offer) {
        if (BoxPackageInApp* live = self.get()) live->showData(offer);
    };
    if (auto* unlock = ui.engine().findObjectOfType<BoxUnlockNewCreature>(true)) {
        unlock->openPackageOffer = open;
    }
    if (hud == nullptr) return;
    hud->boxPackedInapp = d.element;
    hud->showPackageOffer = open;
}

}  // namespace Mub
