// Puts the magic case together: the preview that lists the prizes and opens the case for an
// advertisement, and the case with its one reel, the marker over the middle row, the layer
// prizes fly in and the touch blocker of a spin.

#include <string>

#include "engine/scene/Engine.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/Widget.hpp"
#include "progression/HUDManager.hpp"
#include "rewards/BoxMagicCase.hpp"
#include "rewards/BoxMagicCaseContain.hpp"
#include "rewards/ItemMagicCase.hpp"
#include "rewards/ItemPackageContainUI.hpp"
#include "rewards/RewardDialogs.hpp"
#include "rewards/RewardText.hpp"
#include "ui/KepaParallax.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"

namespace Mub {

namespace {

constexpr const char* kPrizeTemplate = "Rewards/ItemPackageContainUI";
constexpr const char* kSymbolTemplate = "Rewards/ItemMagicCase";

// Over the bank and more gold; the case over the reward dialog, the flights over both.
constexpr int kPreviewDepth = 78;
constexpr int kCaseDepth = 84;
constexpr int kReelDepth = kCaseDepth + 1;
constexpr int kMarkerDepth = kCaseDepth + 2;
constexpr int kFlightDepth = 95;

// The reel: five symbols, three in the window, the third in its middle.
constexpr int kSymbols = 5;
constexpr float kSymbolSpacing = 220.0f;
constexpr engine::Vec2 kWindow{600.0f, 650.0f};
constexpr float kReelY = 95.0f;

constexpr int kPrizesPerLine = 3;

// A prize of the preview: its picture on a slot, what it holds under it.
void buildPrizeEntry(engine::SceneObject& root) {
    kit::addSprite(root, "Slot", "UI/Slot", {0, 30}, {180, 180}, 0, true);
    engine::Sprite& icon = kit::addSprite(root, "Icon", "", {0, 30}, {140, 140}, 1);
    engine::Label& content = addBoldLabel(root, "Content", "", {0, -84}, {260, 52}, 40.0f, 2);
    engine::Label& name = addBoldLabel(root, "Name", "", {0, -124}, {260, 36}, 28.0f, 2);
    name.setColor(kit::kPale);
    auto* entry = root.addComponent<ItemPackageContainUI>();
    entry->icon = &icon;
    entry->content = &content;
    entry->title = &name;
}

// A symbol of the reel: the prize's picture at the left, its amount beside it.
void buildSymbol(engine::SceneObject& root) {
    root.addComponent<engine::Widget>()->setSize({kWindow.x, kSymbolSpacing});
    kit::addSprite(root, "Card", "UI/Slot", {0, 0}, {kWindow.x - 60.0f, kSymbolSpacing - 20.0f}, 0,
                   true)
        .setColor({1.0f, 1.0f, 1.0f, 0.9f});
    engine::Sprite& icon = kit::addSprite(root, "Icon", "", {-150, 0}, {170, 170}, 1);
    engine::Label& name = addBoldLabel(root, "Name", "", {80, 48}, {320, 48}, 36.0f, 2);
    name.setColor(kit::kPale);
    engine::Label& amount = addBoldLabel(root, "Content", "", {80, -18}, {320, 96}, 72.0f, 2);
    auto* symbol = root.addComponent<ItemMagicCase>();
    symbol->icon = &icon;
    symbol->content = &amount;
    symbol->title = &name;
    symbol->sizeCache = icon.size();
    symbol->sizeElement = {kWindow.x, kSymbolSpacing};
}

void buildPreview(engine::SceneObject& ui, HUDManager* hud, KepaEngine::Tools::UIElement* caseBox) {
    kit::DialogFrame d =
        kit::buildDialogFrame(ui, "BoxMagicCaseContain", kPreviewDepth, {940, 1340},
                              rewardText(ui.engine(), "magicCase.title"));
    auto* box = d.root->addComponent<BoxMagicCaseContain>();
    box->container = d.element;
    box->boxMagicCase = caseBox;
    engine::SceneObject& frame = *d.frame;

    engine::Sprite& glow = kit::addSprite(frame, "Glow", "Effects/Ring", {0, 450}, {380, 380}, 2);
    glow.setColor({0.85f, 0.6f, 1.0f, 0.55f});
    kit::addSprite(frame, "Case", "Icons/MagicCase", {0, 450}, {250, 250}, 3);
    engine::Label& lead = kit::addLabel(frame, "Lead", rewardText(ui.engine(), "magicCase.lead"),
                                        {0, 262}, {800, 110}, 42.0f, 3);
    lead.setColor(kit::kPale);
    lead.setOverflow(engine::Overflow::ShrinkContent);

    engine::SceneObject* list = frame.createChild("Prizes");
    list->setLocalPosition({0, -40, 0});
    auto* grid = list->addComponent<engine::Grid>();
    grid->cellWidth = 280.0f;
    grid->cellHeight = 260.0f;
    grid->maxPerLine = kPrizesPerLine;
    grid->pivot = {0.5f, 0.5f};
    box->attachMent = list;
    box->templateItem = kPrizeTemplate;

    box->adState = &addBoldLabel(frame, "AdState", "", {0, -345}, {820, 60}, 40.0f, 3);
    box->adState->setColor(kit::kPale);
    engine::Ref<BoxMagicCaseContain> self(box);
    box->btnOpen = &addAdButton(frame, "Open", rewardText(ui.engine(), "magicCase.open"), {0, -470},
                                {500, 150}, [self] {
                                    if (BoxMagicCaseContain* preview = self.get())
                                        preview->showBoxMagicCase();
                                });
    if (hud != nullptr) hud->boxMagicCaseContain = d.element;
}

KepaEngine::Tools::UIElement* buildCase(engine::SceneObject& ui, HUDManager* hud) {
    kit::DialogFrame d = kit::buildDialogFrame(ui, "BoxMagicCase", kCaseDepth, {940, 1340},
                                               rewardText(ui.engine(), "magicCase.title"));
    // An opening was paid for with an advertisement: the case is left by opening it.
    d.close->gameObject().setActive(false);
    auto* box = d.root->addComponent<BoxMagicCase>();
    box->container = d.element;
    engine::SceneObject& frame = *d.frame;

    kit::addSprite(frame, "Window", "UI/ReelWindow", {0, kReelY}, {kWindow.x + 60, kWindow.y + 60},
                   2, true);
    engine::SceneObject* window = frame.createChild("Reel");
    window->setLocalPosition({0, kReelY, 0});
    auto* clip = window->addComponent<engine::Panel>();
    clip->setDepth(kReelDepth);
    clip->setClipRect({0, 0}, kWindow);
    // The strip is made off so its symbols are in place before it wakes and counts them.
    engine::SceneObject* strip = window->createChild("Strip");
    strip->setActive(false);
    auto* reel = strip->addComponent<KepaEngine::Tools::KepaParallax>();
    reel->templateItem = kSymbolTemplate;
    reel->countItem = kSymbols;
    reel->side = KepaEngine::Tools::ParallaxSide::VERTICAL;
    reel->distance = kSymbolSpacing;
    reel->startSpeed = 0.5f;
    reel->maxSpeed = 2.2f;
    reel->durationToMaxSpeed = 0.4f;
    reel->durationAtMaxSpeed = 0.8f;
    reel->countRoll = 2;
    reel->timeStop = 2.4f;
    reel->curveStop = [](float t) { return engine::ease(engine::Ease::OutQuad, t); };
    reel->sizeControll = kWindow;
    strip->setActive(true);
    box->roll = reel;

    // The marker over the middle row, in front of the symbols.
    engine::SceneObject* marker = frame.createChild("Marker");
    marker->setLocalPosition({0, kReelY, 0});
    marker->addComponent<engine::Panel>()->setDepth(kMarkerDepth);
    kit::addSprite(*marker, "Frame", "UI/ReelMarker", {0, 0}, {kWindow.x + 40, kSymbolSpacing + 20},
                   0);

    box->resultLabel = &addBoldLabel(frame, "Result", "", {0, -345}, {820, 70}, 50.0f, 3);
    engine::Ref<BoxMagicCase> self(box);
    box->btnStart = &kit::addButton(frame, "Spin", rewardText(ui.engine(), "magicCase.spin"),
                                    {0, -470}, {500, 150}, 4, [self] {
                                        if (BoxMagicCase* live = self.get()) live->startRoll();
                                    });

    // Prizes fly above the case, from a layer of their own that stays when the case closes;
    // a spin holds every touch off.
    engine::SceneObject* flights = ui.createChild("MagicCaseFlights");
    flights->addComponent<engine::Panel>()->setDepth(kFlightDepth);
    engine::SceneObject* block = flights->createChild("BlockTouch");
    block->addComponent<engine::Widget>()->setSize({1080, 1920});
    block->addComponent<engine::BoxCollider>();
    block->setActive(false);
    box->blockTouch = block;

    if (hud != nullptr) hud->boxMagicCase = d.element;
    return d.element;
}

}  // namespace

void buildMagicCaseDialogs(engine::SceneObject& ui) {
    engine::Templates& templates = ui.engine().templates();
    if (!templates.has(kPrizeTemplate)) templates.add(kPrizeTemplate, buildPrizeEntry);
    if (!templates.has(kSymbolTemplate)) templates.add(kSymbolTemplate, buildSymbol);
    HUDManager* hud = ui.engine().findObjectOfType<HUDManager>(true);
    KepaEngine::Tools::UIElement* caseBox = buildCase(ui, hud);
    buildPreview(ui, hud, caseBox);
    if (hud == nullptr) return;
    // The button stands at the screen's right edge: its two-word caption is set a little
    // smaller than its neighbours' so it stays on the screen, on one line.
    if (engine::SceneObject* button = hud->btnMagicCase.get()) {
        if (engine::SceneObject* caption = button->find("Caption")) {
            if (auto* label = caption->getComponent<engine::Label>()) {
                label->setWrap(false);
                label->setFontSize(29.0f);
            }
        }
    }
    hud->refreshDialogButtons();
}

}  // namespace Mub
