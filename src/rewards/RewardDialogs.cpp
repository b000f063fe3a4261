// Puts the reward dialogs together: the shared reward dialog with its row of cells, the bank's
// welcome back and the more-gold offer.

#include "rewards/RewardDialogs.hpp"

#include <functional>
#include <string>
#include <utility>

#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/BoxSelectEra.hpp"
#include "progression/HUDManager.hpp"
#include "rewards/BoxBank.hpp"
#include "rewards/BoxMoreGold.hpp"
#include "rewards/BoxMultiplyBonus.hpp"
#include "rewards/BoxReward.hpp"
#include "rewards/ItemRewardUI.hpp"
#include "rewards/RewardBoxDialog.hpp"
#include "timers/TimeCounter.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"
#include "util/LocalizedString.hpp"

namespace Mub {

namespace {

// The same key names the template in registerRewardTemplates and in the box's templateItem. Both
// go through this constant, since a cell can be made only under the name it was registered with.
constexpr const char* kRewardCellTemplate = "Rewards/ItemRewardUI";

// Over the shops and the offers that lead to a reward, under the settings.
constexpr int kRewardDepth = 82;
// These three stay below kRewardDepth (76, 74 and 66 against 82), so a reward that follows one of
// these offers opens in front of it.
constexpr int kBankDepth = 76;
constexpr int kMoreGoldDepth = 74;
constexpr int kMultiplyBonusDepth = 66;

// Cells per line of the reward row: four narrow cells fill the card.
constexpr int kCellsPerLine = 4;

// Looks a term up once, while the dialogs are being built, and hands it on as a plain string.
std::string tr(const std::string& term) {
    KepaEngine::Tools::LocalizedString text{term, true, {}};
    return text.Value();
}

// A reward cell: the picture on a slot, the amount under it.
void buildRewardCell(engine::SceneObject& root) {
    kit::addSprite(root, "Slot", "UI/Slot", {0, 30}, {180, 180}, 0, true);
    // The cell is built blank, with no picture name and no amount. The two links set here are how
    // ItemRewardUI reaches the widgets to fill them for a prize.
    auto* cell = root.addComponent<ItemRewardUI>();
    cell->icon = &kit::addSprite(root, "Icon", "", {0, 30}, {140, 140}, 1);
    engine::Label& amount = kit::addLabel(root, "Quantity", "", {0, -95}, {190, 64}, 52.0f, 2);
    amount.setBold(true);
    amount.setOverflow(engine::Overflow::ShrinkContent);
    cell->quantity = &amount;
}

// Builds the shared reward dialog. BoxReward sits on a holder above the dialog frame, and the
// holder is switched on again after the links and the closing handler are in place. The HUD gets
// the dialog element, not the BoxReward itself.
void buildBoxReward(engine::SceneObject& ui, HUDManager* hud) {
    engine::SceneObject* holder = ui.createChild("BoxReward");
    // Off while it is put together, so the box wakes with its links set.
    holder->setActive(false);
    auto* box = holder->addComponent<BoxReward>();
    kit::DialogFrame d =
        kit::buildDialogFrame(*holder, "Dialog", kRewardDepth, {920, 900}, tr("reward.title"));
    box->container = d.element;
    box->titlelbl = d.title;
    engine::SceneObject& frame = *d.frame;

    engine::Sprite& glow = kit::addSprite(frame, "Glow", "Effects/Ring", {0, 60}, {640, 640}, 2);
    glow.setColor({1.0f, 0.9f, 0.45f, 0.45f});
    engine::SceneObject* row = frame.createChild("Rewards");
    row->setLocalPosition({0, 60, 0});
    auto* grid = row->addComponent<engine::Grid>();
    grid->cellWidth = BoxReward::kWideCell;
    grid->cellHeight = 280.0f;
    grid->maxPerLine = kCellsPerLine;
    // The centre pivot lays the cells out around the row's own position, (0, 60), which is also
    // the middle of the glow.
    grid->pivot = {0.5f, 0.5f};
    box->attachMent = row;
    // This is a name, not an object, so the template has to be registered before the box makes its
    // first cell. buildRewardDialogs sees to that ahead of the builders.
    box->templateItem = kRewardCellTemplate;

    engine::Ref<KepaEngine::Tools::UIElement> element(d.element);
    // Collect does no more than close the dialog. The prizes are sent off by the onStartClose
    // handler below, so sending them from here as well would do it twice.
    kit::addButton(frame, "Collect", tr("reward.collect"), {0, -320}, {420, 130}, 4, [element] {
        if (element) element->close();
    });
    // Whichever way the dialog closes, what was received flies home.
    engine::Ref<BoxReward> self(box);
    d.element->onStartClose.add([self] {
        if (BoxReward* live = self.get()) live->flyRewards();
    });
    holder->setActive(true);
    if (hud != nullptr) hud->boxReward = d.element;
}

// Builds the bank's card. The HUD's showBankOffer works out how long the player was away and
// passes it with the coins to show(). From there Collect and the close button both end in get(),
// and the advertisement button in getX2().
void buildBoxBank(engine::SceneObject& ui, HUDManager* hud) {
    engine::SceneObject* holder = ui.createChild("BoxBank");
    holder->setActive(false);
    auto* box = holder->addComponent<BoxBank>();
    kit::DialogFrame d =
        kit::buildDialogFrame(*holder, "Dialog", kBankDepth, {920, 1120}, tr("bank.title"));
    box->container = d.element;
    engine::SceneObject& frame = *d.frame;

    box->awayLabel = &addBoldLabel(frame, "Away", "", {0, 400}, {800, 70}, 48.0f, 3);
    engine::Sprite& glow = kit::addSprite(frame, "Glow", "Effects/Ring", {0, 180}, {440, 440}, 2);
    glow.setColor({1.0f, 0.9f, 0.45f, 0.55f});
    kit::addSprite(frame, "Bank", "Icons/Bank", {0, 180}, {330, 297}, 3);
    engine::Label& earned =
        kit::addLabel(frame, "Earned", tr("bank.earned"), {0, -20}, {800, 64}, 46.0f, 3);
    earned.setColor(kit::kPale);
    earned.setOverflow(engine::Overflow::ShrinkContent);

    engine::Sprite& pill =
        kit::addSprite(frame, "Amount", "UI/Counter", {0, -130}, {560, 120}, 2, true);
    kit::addSprite(pill.gameObject(), "Coin", "Icons/Coin", {-230, 4}, {130, 130}, 4);
    // Positions here count from the pill, not the card. On a pill 560 wide the coin at -230 covers
    // -295 to -165, so it juts 15 past the left edge, and the figure covers -170 to 250.
    box->moneyBonus = &addFigure(pill.gameObject(), "Quantity", {40, 2}, {420, 96}, 76.0f, 3);

    engine::Ref<BoxBank> self(box);
    kit::addButton(frame, "Collect", tr("bank.collect"), {-215, -380}, {380, 140}, 4, [self] {
        if (BoxBank* bank = self.get()) bank->get();
    });
    box->btnButtonGetX2 =
        &addAdButton(frame, "Double", tr("bank.double"), {215, -380}, {380, 140}, [self] {
            if (BoxBank* bank = self.get()) bank->getX2();
        });
    // Closing the card without choosing takes the coins as they are: they are never lost.
    d.close->onClicked.clear();
    // The frame's own click handlers were dropped just above, so what this button does is now
    // exactly what Collect does, and it is up to get() to close the card.
    d.close->onClicked.add([self] {
        if (BoxBank* bank = self.get()) bank->get();
    });
    holder->setActive(true);
    if (hud == nullptr) return;
    hud->boxBank = d.element;
    // The HUD keeps this function, so it holds the box through a Ref and does nothing once the box
    // is gone.
    hud->showBankOffer = [self](const std::string& coins) {
        BoxBank* bank = self.get();
        if (bank == nullptr) return;
        // Zero stands when there is no TimeCounter. Otherwise awaySeconds() is the starting value,
        // and a minimizeTime above zero replaces it: put aside at 1000 with the counter now at
        // 1600, the card is told 600 seconds, whatever awaySeconds() said.
        double away = 0.0;
        if (const TimeCounter* counter = TimeCounter::Instance()) {
            away = counter->awaySeconds();
            // Back from the background: the time since the game was put aside.
            if (counter->minimizeTime > 0.0)
                away = TimeCounter::CounterValue() - counter->minimizeTime;
        }
        bank->show(coins, away);
    };
}

// Here the component sits on the dialog's own root, with no holder that is switched off meanwhile,
// so BoxMoreGold is added first and its links follow one by one.
void buildBoxMoreGold(engine::SceneObject& ui, HUDManager* hud) {
    kit::DialogFrame d =
        kit::buildDialogFrame(ui, "BoxMoreGold", kMoreGoldDepth, {900, 1040}, tr("moreGold.title"));
    auto* box = d.root->addComponent<BoxMoreGold>();
    box->container = d.element;
    engine::SceneObject& frame = *d.frame;

    engine::Sprite& glow = kit::addSprite(frame, "Glow", "Effects/Ring", {0, 230}, {440, 440}, 2);
    glow.setColor({1.0f, 0.9f, 0.45f, 0.55f});
    kit::addSprite(frame, "Coins", "Icons/CoinPile", {0, 220}, {340, 289}, 3);
    // factor2 is the big figure over the coin pile, at depth 5 against the pile's 3, and factor1
    // the line below it. time1 and time2 split the same way: the figure in the pill, then the line
    // under it. They start empty and wait for the box to fill them.
    box->factor2 = &addFigure(frame, "Factor", {170, 120}, {220, 130}, 110.0f, 5);
    box->factor1 = &addBoldLabel(frame, "Earn", "", {0, 10}, {800, 90}, 66.0f, 3);

    engine::Sprite& pill =
        kit::addSprite(frame, "Time", "UI/Counter", {0, -110}, {380, 96}, 2, true);
    kit::addSprite(pill.gameObject(), "Clock", "Icons/Clock", {-150, 4}, {96, 96}, 4);
    box->time1 = &addFigure(pill.gameObject(), "Left", {30, 2}, {260, 76}, 56.0f, 3);
    box->time2 = &addBoldLabel(frame, "For", "", {0, -215}, {800, 70}, 50.0f, 3);
    box->time2->setColor(kit::kPale);

    engine::Ref<BoxMoreGold> self(box);
    box->btnGet = &addAdButton(frame, "Get", tr("moreGold.get"), {0, -390}, {500, 150}, [self] {
        if (BoxMoreGold* more = self.get()) more->getGold();
    });
    if (hud != nullptr) hud->boxMoreGold = d.element;
}

// Builds the six-creature offer and gives it two ways in: the era screen's openMultiplyBonusOffer
// and the HUD's showMultiplyBonusOffer. Both end in showData() with an offer and a creature.
void buildBoxMultiplyBonus(engine::SceneObject& ui, HUDManager* hud) {
    kit::DialogFrame d = kit::buildDialogFrame(ui, "BoxMultiplyBonus", kMultiplyBonusDepth,
                                               {940, 1360}, tr("multiply.title"));
    auto* box = d.root->addComponent<BoxMultiplyBonus>();
    box->container = d.element;
    engine::SceneObject& frame = *d.frame;

    // The one-time banner and the countdown of a timed offer share the place under the title.
    engine::Sprite& banner =
        kit::addSprite(frame, "OneTime", "UI/Counter", {0, 470}, {460, 84}, 2, true);
    addFigure(banner.gameObject(), "Text", {0, 2}, {420, 64}, 46.0f, 3)
        .setText(tr("multiply.onetime"));
    // The banner and the timer have the same place and size, so the box gets a link to each and
    // can show one without the other.
    box->onetimeOffer = &banner.gameObject();
    engine::Sprite& timer =
        kit::addSprite(frame, "Time", "UI/Counter", {0, 470}, {460, 84}, 2, true);
    addFigure(timer.gameObject(), "Left", {30, 2}, {340, 64}, 46.0f, 3);
    kit::addSprite(timer.gameObject(), "Clock", "Icons/Clock", {-185, 4}, {90, 90}, 4);
    box->boxTime = &timer.gameObject();

    // Six of the creature, two rows of three.
    for (int i = 0; i < BoxMultiplyBonus::kCopies; ++i) {
        // The column is i % 3 and the row i / 3. Copy 4 gives column 1, row 1, and so (0, 20),
        // while copy 0 gives (-260, 250). The division has to stay in whole numbers inside the
        // cast; casting i first would give a fractional row and slant the lines.
        const engine::Vec2 at{-260.0f + 260.0f * static_cast<float>(i % 3),
                              250.0f - 230.0f * static_cast<float>(i / 3)};
        kit::addSprite(frame, "Slot" + std::to_string(i), "UI/Slot", at, {210, 210}, 2, true);
        box->mubIcon.emplace_back(
            &kit::addSprite(frame, "Mub" + std::to_string(i), "", at, {180, 180}, 3));
    }
    box->namePo = &addBoldLabel(frame, "Name", "", {0, -140}, {800, 90}, 66.0f, 3);
    engine::Label& hatch =
        kit::addLabel(frame, "Hatch", tr("multiply.hatch"), {0, -225}, {800, 64}, 44.0f, 3);
    hatch.setColor(kit::kPale);
    hatch.setOverflow(engine::Overflow::ShrinkContent);

    engine::Ref<BoxMultiplyBonus> self(box);
    // The button's own caption stays empty, because the price figure added next lies over it and
    // is what the box writes to.
    engine::Button& buy = kit::addButton(frame, "Buy", "", {0, -420}, {480, 150}, 4, [self] {
        if (BoxMultiplyBonus* offer = self.get()) offer->buy();
    });
    box->price = &addFigure(buy.gameObject(), "Price", {0, 4}, {420, 110}, 64.0f, 5);

    // The cover is as large as the card and at depth 8, above the button (4) and its price (5),
    // with its text at 9. Its collider takes the touches, so Buy cannot be pressed again while it
    // is up.
    engine::Sprite& wait =
        kit::addSprite(frame, "Loading", "UI/Panel", {0, 0}, {940, 1360}, 8, true);
    wait.setColor({0.0f, 0.0f, 0.0f, 0.45f});
    wait.gameObject().addComponent<engine::BoxCollider>();
    addFigure(wait.gameObject(), "Text", {0, 0}, {800, 90}, 56.0f, 9)
        .setText(tr("multiply.waiting"));
    wait.gameObject().setActive(false);
    box->loading = &wait.gameObject();

    // Both openers share this function, which holds the box through a Ref. It takes the offer
    // first and the creature second; the era screen's callback has them the other way round and
    // swaps them.
    auto open = [self](const ShopItemInfo& offer, const CreatureItem& creature) {
        if (BoxMultiplyBonus* live = self.get()) live->showData(offer, creature);
    };
    // The era screen is looked up once, here, so it has to exist before this builder runs. The
    // hook is set ahead of the HUD check and therefore works without a HUD.
    if (auto* eras = ui.engine().findObjectOfType<BoxSelectEra>(true)) {
        eras->openMultiplyBonusOffer = [open](const CreatureItem& kind, const ShopItemInfo& offer) {
            open(offer, kind);
        };
    }
    if (hud == nullptr) return;
    hud->boxMultiplyBonus = d.element;
    // The HUD passes an ID instead of a creature, and an ID the catalogue does not know opens
    // nothing.
    hud->showMultiplyBonusOffer = [open](const ShopItemInfo& offer, const std::string& creatureID) {
        if (const CreatureItem* creature = GameDatabase::Instance().getCreature(creatureID)) {
            open(offer, *creature);
        }
    };
}

}  // namespace

// Stands outside the unnamed namespace because the header declares it for the other reward
// screens; that declaration also lets the builders above call it.
engine::Label& addBoldLabel(engine::SceneObject& parent, const std::string& name,
                            const std::string& text, engine::Vec2 at, engine::Vec2 size,
                            float fontSize, int depth) {
    engine::Label& label = kit::addLabel(parent, name, text, at, size, fontSize, depth);
    label.setBold(true);
    label.setOverflow(engine::Overflow::ShrinkContent);
    return label;
}

// White figures with the title's outline, for amounts set over pictures.
engine::Label& addFigure(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                         engine::Vec2 size, float fontSize, int depth) {
    engine::Label& label = addBoldLabel(parent, name, "", at, size, fontSize, depth);
    label.setColor(engine::Color::white());
    // Large figures get the thicker outline: 110 and 76 take 5, while 56 and 46 take 3.
    label.setOutline(fontSize >= 60.0f ? 5.0f : 3.0f, kit::kTitleOutline);
    return label;
}

// A green button that plays an advertisement: the film icon before its caption.
engine::Button& addAdButton(engine::SceneObject& parent, const std::string& name,
                            const std::string& caption, engine::Vec2 at, engine::Vec2 size,
                            std::function<void()> onClick) {
    // The kit's caption is left empty, since the text has to move right to make room for the icon
    // and gets its own label below.
    engine::Button& button = kit::addButton(parent, name, "", at, size, 4, std::move(onClick));
    button.setNormalSprite("UI/ButtonGreen");
    engine::SceneObject& face = button.gameObject();
    if (auto* sprite = face.getComponent<engine::Sprite>()) sprite->setSpriteName("UI/ButtonGreen");
    // The layout follows from the button's size. For 500 by 150 the icon is 93 wide and centred at
    // -175.5, ending at -129. The caption is 337 wide and centred at 46.5, so it runs from -122 to
    // 215: 7 clear of the icon and 35 short of the right edge. The 70 taken off the width below is
    // what keeps those gaps at other sizes.
    const float iconSize = size.y * 0.62f;
    kit::addSprite(face, "Icon", "Icons/Ads", {-size.x / 2.0f + iconSize / 2.0f + 28.0f, 4},
                   {iconSize, iconSize}, 5);
    engine::Label& text = addFigure(face, "Caption", {iconSize / 2.0f, 4},
                                    {size.x - iconSize - 70.0f, size.y - 30.0f}, size.y * 0.42f, 5);
    text.setText(caption);
    return button;
}

// Templates belong to an engine, and the has() check lets this run more than once on the same one
// without adding the cell again.
void registerRewardTemplates(engine::Engine& engine) {
    engine::Templates& templates = engine.templates();
    if (!templates.has(kRewardCellTemplate)) templates.add(kRewardCellTemplate, buildRewardCell);
    registerRewardBoxTemplates(engine);
}

// Templates come first, because the dialogs refer to them by name. The HUD is looked up once and
// may be missing; the dialogs are built even then, just not linked to it.
void buildRewardDialogs(engine::SceneObject& ui) {
    registerRewardTemplates(ui.engine());
    HUDManager* hud = ui.engine().findObjectOfType<HUDManager>(true);
    buildBoxReward(ui, hud);
    buildBoxBank(ui, hud);
    buildBoxMoreGold(ui, hud);
    buildBoxMultiplyBonus(ui, hud);
    buildBoxRewardADS(ui, hud);
    buildMagicCaseDialogs(ui);
    // Comes last, when the builders have put their dialogs into the HUD's links; run earlier, it
    // would find some of them still unset.
    if (hud != nullptr) hud->refreshDialogButtons();
}

}  // namespace Mub
