// Puts the HUD together: the counters along the top, income, boosts and merge progress under
// them, the timed offers down the left, the later dialogs' buttons down the right, the round
// buttons along the bottom (above the map tab strip), the guide's hand and the HUD's panels.

#include <functional>
#include <string>
#include <utility>

#include "data/catalogue/GameDatabase.hpp"
#include "engine/render/TextStyle.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/HUDManager.hpp"
#include "progression/HomeForItem.hpp"
#include "progression/HudPanels.hpp"
#include "progression/InventorySlot.hpp"
#include "progression/NetTimeNotice.hpp"
#include "progression/NextEggHint.hpp"
#include "progression/SaveNotice.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"

namespace Mub {

namespace {

constexpr int kHudDepth = 30;
// The counters' band stops short of the top right corner, where the settings cog sits.
constexpr engine::Vec2 kTopBarAt{-100, 880};
constexpr engine::Vec2 kTopBarSize{880, 150};
// Just above the map tab strip, which takes the bottom 200 units of the screen.
constexpr float kBottomBarY = -650.0f;

using Handler = void (HUDManager::*)();

std::function<void()> call(HUDManager* hud, Handler handler) {
    engine::Ref<HUDManager> target(hud);
    return [target, handler] {
        if (HUDManager* live = target.get()) (live->*handler)();
    };
}

engine::Label& whiteLabel(engine::SceneObject& parent, const std::string& name,
                          const std::string& text, engine::Vec2 at, engine::Vec2 size,
                          float fontSize, int depth) {
    engine::Label& label = kit::addLabel(parent, name, text, at, size, fontSize, depth);
    label.setBold(true);
    label.setColor(engine::Color::white());
    // Small figures get a thinner outline, so the outlines of neighbouring letters never
    // close the gap of a space.
    label.setOutline(fontSize >= 44.0f ? 3.0f : 2.0f, kit::kTitleOutline);
    label.setOverflow(engine::Overflow::ShrinkContent);
    return label;
}

// A counter pill showing the player's amount of `itemID`.
InventorySlot& addCounter(engine::SceneObject& parent, const std::string& name,
                          const std::string& itemID, const std::string& picture, float x) {
    engine::Sprite& pill = kit::addSprite(parent, name, "UI/Counter", {x, 0}, {260, 86}, 1, true);
    engine::SceneObject& object = pill.gameObject();
    engine::Sprite& icon = kit::addSprite(object, "Icon", picture, {-112, 2}, {100, 100}, 3);
    engine::Label& quantity = whiteLabel(object, "Quantity", "0", {22, 2}, {180, 64}, 46.0f, 2);
    // Off while it is set up: an enabled slot looks for its record at once when the game is
    // ready, and must know which one by then.
    object.setActive(false);
    auto* slot = object.addComponent<InventorySlot>();
    slot->independence = true;
    slot->itemID = itemID;
    slot->iconSprite = &icon;
    slot->quantityLbl = &quantity;
    object.setActive(true);
    return *slot;
}

// A small round "+" on a counter, for the shop page that sells that item.
engine::SceneObject& addPlus(engine::SceneObject& counter, std::function<void()> onClick) {
    engine::Sprite& plus =
        kit::addSprite(counter, "Plus", "UI/ButtonGreen", {118, 0}, {64, 64}, 4, true);
    whiteLabel(plus.gameObject(), "Caption", "+", {0, 3}, {50, 50}, 44.0f, 5);
    kit::makePressable(plus.gameObject(), std::move(onClick));
    return plus.gameObject();
}

// A row of the boosts column: an icon and the time left; hidden until its boost runs.
engine::Label& addBoostRow(engine::SceneObject& column, const std::string& name,
                           const std::string& picture) {
    engine::Sprite& pill = kit::addSprite(column, name, "UI/Counter", {0, 0}, {330, 62}, 1, true);
    engine::SceneObject& row = pill.gameObject();
    kit::addSprite(row, "Icon", picture, {-140, 0}, {64, 64}, 3);
    engine::Label& time = whiteLabel(row, "Time", "", {22, 1}, {260, 50}, 34.0f, 2);
    row.setActive(false);
    return time;
}

// A round button: the picture and a caption under it.
engine::SceneObject& addRoundButton(engine::SceneObject& parent, const std::string& name,
                                    const std::string& picture, const std::string& captionTerm,
                                    std::function<void()> onClick, float size = 150.0f) {
    engine::Sprite& icon = kit::addSprite(parent, name, picture, {0, 0}, {size, size}, 2);
    engine::SceneObject& button = icon.gameObject();
    whiteLabel(button, "Caption", hudText(captionTerm), {0, -size / 2.0f - 8.0f}, {190, 48}, 34.0f,
               3);
    engine::Button& pressable = kit::makePressable(button, std::move(onClick));
    // Pressing darkens the picture a little, as the dialog buttons do with their pictures.
    pressable.setPressedColor({0.8f, 0.8f, 0.8f, 1.0f});
    return button;
}

engine::Grid& addColumn(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                        float cellHeight) {
    engine::SceneObject* column = parent.createChild(name);
    column->setLocalPosition(engine::Vec3(at));
    auto* grid = column->addComponent<engine::Grid>();
    grid->arrangement = engine::Arrangement::Vertical;
    grid->cellWidth = 150.0f;
    grid->cellHeight = cellHeight;
    grid->pivot = {0.0f, 1.0f};
    return *grid;
}

void buildTop(HUDManager& hud, engine::SceneObject& root) {
    engine::Sprite& band =
        kit::addSprite(root, "TopBar", "UI/TopBar", kTopBarAt, kTopBarSize, 0, true);
    engine::SceneObject& bar = band.gameObject();
    InventorySlot& coins = addCounter(bar, "Coin", "Coin", "Icons/Coin", -280);
    InventorySlot& crystals = addCounter(bar, "Crystal", "Crystal", "Icons/Crystal", 0);
    addCounter(bar, "TicketSpin", "TicketSpin", "Icons/TicketSpin", 280);
    hud.btnShopGold = &addPlus(coins.gameObject(), call(&hud, &HUDManager::showBoxShopGold));
    hud.btnShopCrystal =
        &addPlus(crystals.gameObject(), call(&hud, &HUDManager::showBoxShopCrystal));

    // Income per hour, under the counters.
    engine::Sprite& income =
        kit::addSprite(root, "Income", "UI/Counter", {-330, 780}, {400, 66}, 1, true);
    kit::addSprite(income.gameObject(), "Icon", "Icons/Income", {-168, 2}, {76, 76}, 3);
    // The figure the main scene writes ends where its unit begins, whatever its length.
    hud.quanityHour =
        &whiteLabel(income.gameObject(), "Quantity", "0", {-6, 1}, {240, 52}, 38.0f, 2);
    hud.quanityHour->setAlignment(engine::TextAlign::Right);
    engine::Label& unit = whiteLabel(income.gameObject(), "Unit", hudText("hud.income.unit"),
                                     {152, 0}, {64, 44}, 30.0f, 2);
    unit.setAlignment(engine::TextAlign::Left);
    // Boosts fly here when claimed.
    income.gameObject().addComponent<HomeForItem>()->items = {"BoostIncome1h", "BoostIncome30m",
                                                              "BoostIncomeRandom",
                                                              "BoostDiscount1h", "BoostEggTime1h"};

    // The boosts that run, one row each; the column closes up over the ones that do not.
    engine::Grid& boosts = addColumn(root, "Boosts", {-365, 700}, 70.0f);
    hud.timeXInCome = &addBoostRow(boosts.gameObject(), "SuperIncome", "Icons/Income");
    hud.timeDisCountCreature = &addBoostRow(boosts.gameObject(), "DiscountCreature", "Icons/Shop");
    hud.timeEggReduce = &addBoostRow(boosts.gameObject(), "EggReduce", "Eggs/EggZone1");

    // Merge progress towards the next crystal: the bar's second child is where the crystal
    // earned by merging appears.
    engine::Sprite& back =
        kit::addSprite(root, "MergeProgress", "UI/ProgressBack", {215, 712}, {330, 42}, 1, true);
    engine::Sprite& fill =
        kit::addSprite(back.gameObject(), "Fill", "UI/ProgressFill", {0, 0}, {330, 42}, 2);
    fill.setType(engine::SpriteType::Filled);
    fill.setFillDirection(engine::FillDirection::Horizontal);
    fill.setFillAmount(0.0f);
    kit::addSprite(back.gameObject(), "Crystal", "Icons/Crystal", {178, 2}, {70, 70}, 3);
    // What fills it: the merges made towards the crystal at its end.
    hud.mergeHint = &whiteLabel(back.gameObject(), "Hint", "", {-14, 1}, {280, 36}, 26.0f, 4);
    hud.processTimeMixing = &fill;

    // When the next egg drops, between the counters and the merge bar.
    engine::SceneObject* eggHint = root.createChild("NextEgg");
    engine::Sprite& pill =
        kit::addSprite(*eggHint, "Pill", "UI/Counter", {215, 776}, {300, 48}, 1, true);
    kit::addSprite(pill.gameObject(), "Icon", "Eggs/EggZone1", {-128, 2}, {40, 48}, 3);
    auto* next = eggHint->addComponent<NextEggHint>();
    next->pill = &pill.gameObject();
    next->label = &whiteLabel(pill.gameObject(), "Time", "", {18, 1}, {240, 36}, 26.0f, 2);
    pill.gameObject().setActive(false);
    hud.timeMixLimit = GameDatabase::Instance().getIntVariable("TimeMixLimit");
}

void buildSides(HUDManager& hud, engine::SceneObject& root) {
    // Timed offers, newest first, down the left side.
    engine::Grid& offers = addColumn(root, "TimedOffers", {-455, 450}, 170.0f);
    hud.attachMentPackageMultiplyBonus = &offers.gameObject();
    // The free gift stands low on the offers' side, clear of the walking creatures; it shows
    // only while the reward box is on offer (and an advertisement is loaded to earn it).
    engine::SceneObject& gift =
        addRoundButton(root, "RewardBox", "Icons/RewardBox", "hud.button.rewardBox",
                       call(&hud, &HUDManager::openBoxRewardADS), 130);
    gift.setLocalPosition({-455, -330, 0});
    kit::addSprite(gift, "Ads", "Icons/Ads", {46, 44}, {62, 62}, 4);
    hud.btnRewardADS = &gift;
    hud.ActiveObject(&gift, HUDManager::kNoDialog, false);
    hud.ActiveObject(&gift, HUDManager::kNotOffered, false);

    // The later dialogs' buttons down the right side; the column closes up over the hidden.
    engine::Grid& right = addColumn(root, "RightColumn", {455, 560}, 190.0f);
    engine::SceneObject& column = right.gameObject();
    hud.btnVip = &addRoundButton(column, "Vip", "Icons/Vip", "hud.button.vip",
                                 call(&hud, &HUDManager::showBoxVip), 130);
    engine::SceneObject& income =
        addRoundButton(column, "SuperIncome", "Icons/Income", "hud.button.income",
                       call(&hud, &HUDManager::showBoxMoreGold), 130);
    engine::Sprite& badge =
        kit::addSprite(income, "Badge", "UI/ButtonGreen", {44, 44}, {80, 56}, 4, true);
    hud.factorGoldToBuy =
        &whiteLabel(badge.gameObject(), "Factor", "x2", {0, 2}, {70, 44}, 34.0f, 5);
    hud.btnSuperIncome = &income;
    hud.btnWheel = &addRoundButton(column, "Wheel", "Icons/Wheel", "hud.button.wheel",
                                   call(&hud, &HUDManager::showBoxWheel), 130);
    hud.btnMagicCase =
        &addRoundButton(column, "MagicCase", "Icons/MagicCase", "hud.button.magicCase",
                        call(&hud, &HUDManager::showBoxMagicCaseContain), 130);
    hud.btnMission = &addRoundButton(column, "Missions", "Icons/Missions", "hud.button.missions",
                                     call(&hud, &HUDManager::showBoxMission), 130);
    hud.btnUpgrade = &addRoundButton(column, "Upgrade", "Icons/Upgrade", "hud.button.upgrade",
                                     call(&hud, &HUDManager::showBoxUpgrade), 130);
    hud.btnEvlotion =
        &addRoundButton(column, "Evolution", "Icons/Evolution", "hud.button.evolution",
                        call(&hud, &HUDManager::showBoxEvolution), 130);
    // None of them has its dialog yet: hidden until one is wired.
    for (engine::SceneObject* button : column.children())
        hud.ActiveObject(button, HUDManager::kNoDialog, false);
    hud.ActiveObject(hud.btnShopGold.get(), HUDManager::kNoDialog, false);
    hud.ActiveObject(hud.btnShopCrystal.get(), HUDManager::kNoDialog, false);
    // The evolution pack waits for the zone rule as well.
    hud.ActiveObject(hud.btnEvlotion.get(), "EvolutionPack", false);

    // The full-page warning, between the counters and the page's creatures; a tap says that
    // this page has no room.
    engine::Sprite& full = kit::addSprite(root, "FullSlot", "UI/FullSlot", {0, 610}, {150, 150}, 4);
    kit::makePressable(full.gameObject(), call(&hud, &HUDManager::showBoxPageFull));
    full.gameObject().setActive(false);
    hud.fullSlotIcon = &full.gameObject();
}

void buildBottom(HUDManager& hud, engine::SceneObject& root) {
    engine::SceneObject* bar = root.createChild("BottomBar");
    bar->setLocalPosition({0, kBottomBarY, 0});
    auto* grid = bar->addComponent<engine::Grid>();
    grid->cellWidth = 200.0f;
    grid->pivot = {0.5f, 0.5f};
    engine::SceneObject& shop = addRoundButton(*bar, "Shop", "Icons/Shop", "hud.button.shop",
                                               call(&hud, &HUDManager::showBoxShopCreature), 160);
    // A creature won anywhere flies to the shop that sells creatures.
    shop.addComponent<HomeForItem>()->items = {"RandomMub"};
    // The common shop, opened on its boosters; hidden until the shop is built.
    hud.btnShopBooster = &addRoundButton(*bar, "Boosters", "Icons/Boosters", "hud.button.boosters",
                                         call(&hud, &HUDManager::showBoxShopBooster), 160);
    hud.ActiveObject(hud.btnShopBooster.get(), HUDManager::kNoDialog, false);
    addRoundButton(*bar, "Album", "Icons/Album", "hud.button.album",
                   call(&hud, &HUDManager::showBoxCollectionCreature), 160);
    addRoundButton(*bar, "Zones", "Icons/Zones", "hud.button.zones",
                   call(&hud, &HUDManager::showChooseZoneLayer), 160);
    addRoundButton(*bar, "Save", "Icons/Save", "hud.button.save", call(&hud, &HUDManager::SaveGame),
                   160);

    engine::Label& saved = whiteLabel(root, "SavedNote", hudText("hud.saved"),
                                      {0, kBottomBarY + 150}, {500, 60}, 42.0f, 8);
    saved.gameObject().setActive(false);
    hud.savedNote = &saved;
}

}  // namespace

HUDManager* buildHud(engine::SceneObject& ui) {
    engine::SceneObject* root = ui.createChild("HUD");
    root->addComponent<engine::Panel>()->setDepth(kHudDepth);
    auto* hud = root->addComponent<HUDManager>();

    engine::SceneObject* shown = root->createChild("InGameHud");
    hud->inGameHud = shown;
    buildTop(*hud, *shown);
    buildSides(*hud, *shown);
    buildBottom(*hud, *shown);

    engine::Sprite& hand = kit::addSprite(*shown, "Hand", "UI/Hand", {-200, -200}, {160, 160}, 20);
    hand.gameObject().setActive(false);
    hud->hand = &hand.gameObject();
    buildNetTimeNotice(*shown);

    // The panels stay outside the visible part: the zone chooser hides that, not them.
    hud->boxNotEnoughCrystal = buildBoxNotEnoughCrystal(*root);
    hud->boxNotEnoughCoin = buildBoxNotEnoughCoin(*root);
    hud->boxFullSlot = buildBoxFullSlot(*root);
    buildSaveNotice(*root);
    return hud;
}

}  // namespace Mub
