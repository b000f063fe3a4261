#include "rewards/RewardBoxDialog.hpp"

#include "core/GameManager.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/HUDManager.hpp"
#include "rewards/BoxReward.hpp"
#include "rewards/BoxRewardADS.hpp"
#include "rewards/ItemPackRewardADS.hpp"
#include "rewards/RewardText.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"

namespace Mub {

namespace {

// Over the bank and more gold, under the reward dialog and the settings.
constexpr int kRewardBoxDepth = 80;
constexpr engine::Vec2 kRewardBoxFrame{960.0f, 1300.0f};
constexpr engine::Vec2 kRewardBoxCell{236.0f, 266.0f};
// Three cells to a row, two rows on the board's stage.
constexpr int kRewardBoxPerRow = 3;
constexpr float kRewardBoxPitchX = 252.0f;
constexpr float kRewardBoxPitchY = 284.0f;
constexpr float kRewardBoxBoardY = 130.0f;

// A prize cell: the card (the cell's own widget, dimmed and lit), the highlight's golden rim
// over it, the prize's picture in its well and what it is worth on its band.
void buildRewardBoxCell(engine::SceneObject& root) {
    auto* card = root.addComponent<engine::Sprite>();
    card->setSpriteName("Roulette/Cell");
    card->setSize(kRewardBoxCell);
    card->setDepth(1);
    auto* cell = root.addComponent<ItemPackRewardADS>();
    cell->cell = engine::Ref<engine::Widget>(card);
    engine::Sprite& rim =
        kit::addSprite(root, "Highlight", "Roulette/Highlight", {0, 0}, {284, 316}, 2);
    rim.gameObject().setActive(false);
    cell->highlight = &rim.gameObject();
    cell->icon = &kit::addSprite(root, "Icon", "", {0, 32}, {150, 150}, 3);
    cell->iconBox = {150.0f, 150.0f};
    engine::Label& worth =
        kit::addCaption(root, "Content", "", {0, -80}, {196, 50}, 40.0f, 4, false);
    cell->content = &worth;
}

// Opens the lucky gift again at start when the game closed while it was open and had not
// spun: the player watched an advertisement for that spin.
class RewardBoxResume : public engine::Component {
  public:
    engine::Ref<KepaEngine::Tools::UIElement> box;

  protected:
    void start() override { startRoutine(resume()); }

  private:
    engine::Routine resume() {
        while (!GameManager::readyForThisState("Main"))
            co_await engine::nextFrame();
        if (!GameManager::loadSetting<bool>(BoxRewardADS::kOwedKey, false)) co_return;
        engine::log().info("reward box: the last one closed before it spun; opening it again");
        if (KepaEngine::Tools::UIElement* element = box.get()) element->show();
    }
};

}  // namespace

void registerRewardBoxTemplates(engine::Engine& engine) {
    engine::Templates& templates = engine.templates();
    if (!templates.has(kRewardBoxCellTemplate))
        templates.add(kRewardBoxCellTemplate, buildRewardBoxCell);
}

BoxRewardADS* buildBoxRewardADS(engine::SceneObject& ui, HUDManager* hud) {
    registerRewardBoxTemplates(ui.engine());

    // The prizes fly over every dialog; while a spin runs the catcher under them takes every
    // touch, so nothing can close or reopen anything until the box has given its prize.
    engine::SceneObject* flights = ui.createChild("RewardBoxFlights");
    flights->addComponent<engine::Panel>()->setDepth(BoxReward::kFlyPanelDepth);
    engine::Sprite& catcher =
        kit::addSprite(*flights, "BlockTouch", "UI/Panel", {0, 0}, {1080, 1920}, 0, true);
    catcher.setColor({0.0f, 0.0f, 0.0f, 0.0f});
    catcher.gameObject().addComponent<engine::BoxCollider>();
    catcher.gameObject().setActive(false);

    kit::DialogFrame d = kit::buildDialogFrame(ui, "BoxRewardADS", kRewardBoxDepth, kRewardBoxFrame,
                                               rewardText(ui.engine(), "rewardBox.title"));
    auto* box = d.root->addComponent<BoxRewardADS>();
    box->container = d.element;
    box->blockTouch = &catcher.gameObject();
    box->templateItem = kRewardBoxCellTemplate;
    engine::SceneObject& frame = *d.frame;
    // The box closes itself once its prize is given; closing it before the spin would throw
    // away what the advertisement earned.
    d.close->gameObject().setActive(false);

    kit::addSprite(frame, "Board", "Roulette/Frame", {0, kRewardBoxBoardY}, {900, 700}, 2);
    engine::SceneObject* cells = frame.createChild("Prizes");
    cells->setLocalPosition({0, kRewardBoxBoardY, 0});
    auto* grid = cells->addComponent<engine::Grid>();
    grid->cellWidth = kRewardBoxPitchX;
    grid->cellHeight = kRewardBoxPitchY;
    grid->maxPerLine = kRewardBoxPerRow;
    grid->pivot = {0.5f, 0.5f};
    box->attachMent = cells;

    engine::Label& hint = kit::addLabel(frame, "Hint", "", {0, -290}, {860, 70}, 46.0f, 3);
    hint.setBold(true);
    hint.setOverflow(engine::Overflow::ShrinkContent);
    box->hint = &hint;

    engine::Ref<BoxRewardADS> self(box);
    box->btnStart = &kit::addButton(frame, "Spin", rewardText(ui.engine(), "rewardBox.spin"),
                                    {0, -450}, {460, 150}, 4, [self] {
                                        if (BoxRewardADS* live = self.get()) live->startRoll();
                                    });
    if (auto* face = box->btnStart->gameObject().getComponent<engine::Sprite>())
        face->setSpriteName("UI/ButtonGreen");
    box->btnStart->setNormalSprite("UI/ButtonGreen");

    flights->addComponent<RewardBoxResume>()->box = d.element;
    if (hud != nullptr) hud->boxRewardADS = d.element;
    return box;
}

}  // namespace Mub
