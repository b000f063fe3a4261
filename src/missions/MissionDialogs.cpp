// Puts the mission dialog together: one card with three layers in it. The start layer invites
// the player to send the creatures out, the list offers every mission with its length and
// rewards, and the processing layer follows the running one, big: its picture, the time left
// (or "Back home!"), what it brings, the claim button and the advertisement that shortens it.

#include "missions/MissionDialogs.hpp"

#include <functional>
#include <string>
#include <utility>

#include "engine/scene/Engine.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Sprite.hpp"
#include "missions/BoxManagerMission.hpp"
#include "missions/ItemMission.hpp"
#include "missions/LayerContainerMision.hpp"
#include "progression/HUDManager.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"
#include "util/LocalizedString.hpp"

namespace Mub {

namespace {

// Over the creature shop, under the multiply bonus and the reward dialog.
constexpr int kMissionDepth = 62;
constexpr engine::Vec2 kFrameSize{1000.0f, 1640.0f};
// The list's window: the card less its ribbon and border.
constexpr engine::Vec2 kWindowSize{940.0f, 1470.0f};
constexpr float kWindowY = -40.0f;
constexpr float kRowPitch = 250.0f;
// Reward places per mission: the most any mission pays.
constexpr int kRewardSlots = 4;
// Width of one reward place of a list row: four fill the row right of the picture.
constexpr float kRowRewardCell = 175.0f;

using KepaEngine::Tools::translateTerm;
using KepaEngine::Tools::UIElement;

engine::Label& boldLabel(engine::SceneObject& parent, const std::string& name,
                         const std::string& text, engine::Vec2 at, engine::Vec2 size,
                         float fontSize, int depth) {
    engine::Label& label = kit::addLabel(parent, name, text, at, size, fontSize, depth);
    label.setBold(true);
    label.setOverflow(engine::Overflow::ShrinkContent);
    label.setWrap(false);
    return label;
}

// A layer of the card: an object with an element that shows and hides at once.
UIElement& addLayer(engine::SceneObject& frame, const std::string& name) {
    engine::SceneObject* layer = frame.createChild(name);
    layer->setActive(false);
    return *layer->addComponent<UIElement>();
}

// A row of reward places under `parent` at `at`: each a holder with a picture and an amount,
// laid out by a grid that closes up over the places a mission does not use.
void addRewardRow(ItemMission& entry, engine::SceneObject& parent, engine::Vec2 at, float cellWidth,
                  bool tall) {
    engine::SceneObject* row = parent.createChild("Rewards");
    row->setLocalPosition(engine::Vec3(at));
    auto* grid = row->addComponent<engine::Grid>();
    grid->cellWidth = cellWidth;
    grid->cellHeight = tall ? 240.0f : 70.0f;
    grid->pivot = {tall ? 0.5f : 0.0f, 0.5f};
    for (int j = 0; j < kRewardSlots; ++j) {
        MissionRewardSlot slot;
        engine::SceneObject* holder = row->createChild("Reward" + std::to_string(j));
        slot.container = holder;
        if (tall) {
            kit::addSprite(*holder, "Slot", "UI/Slot", {0, 30}, {170, 170}, 3, true);
            slot.icon = &kit::addSprite(*holder, "Icon", "", {0, 30}, {130, 130}, 4);
            slot.label = &boldLabel(*holder, "Quantity", "", {0, -88}, {190, 60}, 46.0f, 4);
        } else {
            slot.icon =
                &kit::addSprite(*holder, "Icon", "", {-cellWidth / 2.0f + 34.0f, 0}, {60, 60}, 4);
            // The amount fills the cell right of its picture.
            engine::Label& amount =
                boldLabel(*holder, "Quantity", "", {36, 0}, {cellWidth - 84.0f, 50}, 36.0f, 4);
            amount.setAlignment(engine::TextAlign::Left);
            slot.label = &amount;
        }
        entry.reward.push_back(slot);
    }
}

// A row of the mission list: the mission's picture, its name, length and rewards, and the
// start button.
void buildMissionRow(engine::SceneObject& row) {
    auto* entry = row.addComponent<ItemMission>();
    auto* card = row.addComponent<engine::Sprite>();
    card->setSpriteName("UI/Row");
    card->setType(engine::SpriteType::Sliced);
    card->setSize({920, 230});
    card->setDepth(2);
    // The whole row takes the finger, so a drag that starts anywhere on it scrolls the list.
    row.addComponent<engine::BoxCollider>();

    kit::addSprite(row, "Frame", "UI/Slot", {-355, 0}, {180, 180}, 3, true);
    entry->icon = &kit::addSprite(row, "Icon", "", {-355, 0}, {160, 160}, 4);

    engine::Label& name = boldLabel(row, "Name", "", {-15, 70}, {480, 60}, 44.0f, 3);
    name.setAlignment(engine::TextAlign::Left);
    entry->nameMission = &name;

    engine::SceneObject* length = row.createChild("Length");
    length->setLocalPosition({-15, 12, 0});
    kit::addSprite(*length, "Clock", "Icons/Clock", {-215, 0}, {52, 52}, 4);
    engine::Label& time = kit::addLabel(*length, "Time", "", {25, 0}, {420, 48}, 36.0f, 4);
    time.setAlignment(engine::TextAlign::Left);
    time.setOverflow(engine::Overflow::ShrinkContent);
    time.setWrap(false);
    entry->time = &time;
    entry->containerTime = length;

    // Under the name and the start button, across the row: the first place starts right of
    // the picture.
    addRewardRow(*entry, row, {-265.0f + kRowRewardCell / 2.0f, -62}, kRowRewardCell, false);

    engine::Ref<ItemMission> self(entry);
    kit::addButton(row, "Start", translateTerm("mission.start"), {345, 42}, {190, 112}, 4, [self] {
        if (ItemMission* live = self.get()) live->onExecuteFirst();
    });
}

void buildStartLayer(BoxManagerMission& box, engine::SceneObject& frame) {
    UIElement& layer = addLayer(frame, "Start");
    box.layerStart = &layer;
    engine::SceneObject& root = layer.gameObject();
    engine::Sprite& glow = kit::addSprite(root, "Glow", "Effects/Ring", {0, 330}, {620, 620}, 2);
    glow.setColor({1.0f, 0.9f, 0.45f, 0.45f});
    kit::addSprite(root, "Picture", "Missions/Start", {0, 330}, {420, 420}, 3);
    engine::Label& invite = kit::addLabel(root, "Invite", translateTerm("mission.invite"), {0, -40},
                                          {840, 260}, 50.0f, 3);
    invite.setWrap(true);
    invite.setOverflow(engine::Overflow::ShrinkContent);
    engine::Ref<BoxManagerMission> self(&box);
    kit::addButton(root, "Choose", translateTerm("mission.choose"), {0, -420}, {600, 150}, 4,
                   [self] {
                       if (BoxManagerMission* live = self.get()) live->showList();
                   });
}

void buildListLayer(BoxManagerMission& box, engine::SceneObject& frame) {
    UIElement& layer = addLayer(frame, "List");
    box.layerContainer = &layer;
    engine::SceneObject& root = layer.gameObject();
    auto* list = root.addComponent<LayerContainerMision>();
    list->parentBox = &box;
    list->layer = &layer;
    list->templateItem = LayerContainerMision::kRowTemplate;

    // The window clips and scrolls; the card behind it stays still.
    const kit::ScrollList window =
        kit::addScrollList(root, {0.0f, kWindowY}, kWindowSize, kRowPitch, kMissionDepth + 1);
    list->_scrollView = window.scroll;
    list->AttachMent(window.rows);

    KepaEngine::Tools::EventOnDataItem start;
    engine::Ref<LayerContainerMision> owner(list);
    start.AddListener([owner](const std::any& data) {
        if (LayerContainerMision* live = owner.get()) live->startFromRow(data);
    });
    list->actionWithData.push_back(start);
}

void buildProcessingLayer(BoxManagerMission& box, engine::SceneObject& frame) {
    UIElement& layer = addLayer(frame, "Processing");
    box.layerProcessing = &layer;
    engine::SceneObject& root = layer.gameObject();
    auto* entry = root.addComponent<ItemMission>();
    entry->instancedMission = true;
    box.running = entry;

    engine::Sprite& glow = kit::addSprite(root, "Glow", "Effects/Ring", {0, 410}, {520, 520}, 2);
    glow.setColor({1.0f, 0.9f, 0.45f, 0.45f});
    kit::addSprite(root, "Frame", "UI/Slot", {0, 410}, {330, 330}, 3, true);
    entry->icon = &kit::addSprite(root, "Icon", "", {0, 410}, {300, 300}, 4);
    entry->nameMission = &boldLabel(root, "Name", "", {0, 185}, {860, 80}, 60.0f, 3);

    // The time left and the word that the creatures are back share one place.
    engine::Sprite& pill =
        kit::addSprite(root, "TimeLeft", "UI/Counter", {0, 60}, {560, 104}, 3, true);
    kit::addSprite(pill.gameObject(), "Clock", "Icons/Clock", {-225, 4}, {96, 96}, 5);
    entry->time =
        &kit::addCaption(pill.gameObject(), "Time", "", {40, 2}, {420, 80}, 58.0f, 4, false);
    entry->containerTime = &pill.gameObject();
    engine::Sprite& done =
        kit::addSprite(root, "Done", "UI/ButtonGreen", {0, 60}, {560, 104}, 3, true);
    kit::addCaption(done.gameObject(), "Text", "", {0, 4}, {500, 80}, 56.0f, 4, false)
        .setText(translateTerm("mission.done"));
    done.gameObject().setActive(false);
    entry->notifiDone = &done.gameObject();

    engine::Label& brings = kit::addLabel(root, "Brings", translateTerm("mission.brings"), {0, -65},
                                          {840, 60}, 44.0f, 3);
    brings.setColor(kit::kPale);
    brings.setOverflow(engine::Overflow::ShrinkContent);
    addRewardRow(*entry, root, {0, -235}, 215.0f, true);

    engine::Ref<ItemMission> self(entry);
    entry->btnClaim = &kit::addButton(root, "Claim", translateTerm("mission.claim"), {-225, -560},
                                      {400, 150}, 4, [self] {
                                          if (ItemMission* live = self.get()) live->claimMission();
                                      });
    // Nothing to claim until a mission has counted its length.
    entry->btnClaim->setInteractable(false);
    engine::Button& watch =
        kit::addButton(root, "WatchAds", "", {225, -560}, {400, 150}, 4, [self] {
            if (ItemMission* live = self.get()) live->wathADS();
        });
    watch.setNormalSprite("UI/ButtonGreen");
    if (auto* face = watch.gameObject().getComponent<engine::Sprite>())
        face->setSpriteName("UI/ButtonGreen");
    kit::addSprite(watch.gameObject(), "Icon", "Icons/Ads", {-125, 4}, {92, 92}, 5);
    kit::addCaption(watch.gameObject(), "Caption", "", {45, 4}, {250, 100}, 54.0f, 5, false)
        .setText(translateTerm("mission.watch"));
    entry->btnWatchADS = &watch;
}

}  // namespace

void registerMissionTemplates(engine::Engine& engine) {
    engine::Templates& templates = engine.templates();
    if (!templates.has(LayerContainerMision::kRowTemplate))
        templates.add(LayerContainerMision::kRowTemplate, buildMissionRow);
}

BoxManagerMission* buildMissionDialogs(engine::SceneObject& ui) {
    registerMissionTemplates(ui.engine());
    kit::DialogFrame d = kit::buildDialogFrame(ui, "BoxManagerMission", kMissionDepth, kFrameSize,
                                               translateTerm("mission.title"));
    auto* box = d.root->addComponent<BoxManagerMission>();
    box->container = d.element;
    buildStartLayer(*box, *d.frame);
    buildListLayer(*box, *d.frame);
    buildProcessingLayer(*box, *d.frame);

    if (HUDManager* hud = ui.engine().findObjectOfType<HUDManager>(true)) {
        hud->boxMission = d.element;
        hud->refreshDialogButtons();
    }
    return box;
}

}  // namespace Mub
