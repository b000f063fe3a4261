// The common shop put together in code: the dialog, its scrolling stack of layers, the row of
// each layer and the no-ads button. Kept apart from BoxShopCommon's behaviour so that the
// dialog's rules read on their own.

#include <functional>
#include <string>

#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/Table.hpp"
#include "progression/HUDManager.hpp"
#include "shops/BoosterItemShopUI.hpp"
#include "shops/BoxShopCommon.hpp"
#include "shops/LayerShops.hpp"
#include "shops/PackageItemShop.hpp"
#include "shops/ShopText.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"

namespace Mub {

// Named rather than anonymous: the unity build puts this file beside the other dialogs' builders.
namespace commonshopbuild {

constexpr int kPanelDepth = 64;
constexpr engine::Vec2 kFrameSize{1000.0f, 1640.0f};
// The window the layers scroll in, inside the card below the ribbon title.
constexpr engine::Vec2 kWindowSize{940.0f, 1470.0f};
constexpr float kWindowY = -40.0f;
// A row's card, and the distance from one row to the next.
constexpr engine::Vec2 kRowSize{860.0f, 196.0f};
constexpr float kRowPitch = 212.0f;
// Where the layer's rows begin below its top, past its header.
constexpr float kRowsTop = -104.0f;
constexpr float kLayerGap = 18.0f;

constexpr const char* kGoldRow = "ShopGoldRow";
constexpr const char* kCrystalRow = "ShopCrystalRow";
constexpr const char* kBoosterRow = "ShopBoosterRow";
// The shop that holds the offers of single shop buttons.
constexpr const char* kSingleShop = "ShopSingle";

engine::Label& leftLabel(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                         engine::Vec2 size, float fontSize) {
    engine::Label& label = kit::addLabel(parent, name, "", at, size, fontSize, 3);
    label.setAlignment(engine::TextAlign::Left);
    label.setOverflow(engine::Overflow::ShrinkContent);
    label.setWrap(false);
    return label;
}

// The parts every row has: card, picture, name and the buy button with one price slot.
// `onBuy` runs when the button is pressed.
void buildRowBase(engine::SceneObject& row, SimpleItemShop& entry, std::function<void()> onBuy) {
    auto* card = row.addComponent<engine::Sprite>();
    card->setSpriteName("UI/Row");
    card->setType(engine::SpriteType::Sliced);
    card->setSize(kRowSize);
    card->setDepth(2);
    // A drag that starts anywhere on a row scrolls the shop.
    row.addComponent<engine::BoxCollider>();

    entry.icon = &kit::addSprite(row, "Icon", "", {-338, 4}, {150, 150}, 3);
    entry.iconSize = {150, 150};
    engine::Label& name = leftLabel(row, "Name", {-40, 50}, {360, 58}, 42.0f);
    name.setBold(true);
    entry.nameItem = &name;

    engine::Button& buy =
        kit::addButton(row, "Buy", "", {290, -6}, {244, 104}, 3, std::move(onBuy));
    engine::SceneObject& face = buy.gameObject();
    PaymentUI slot;
    slot.container = &face;
    slot.icon = &kit::addSprite(face, "Icon", "", {-78, 4}, {58, 58}, 5);
    slot.iconBox = {58, 58};
    slot.price = &kit::addCaption(face, "Price", "", {28, 4}, {150, 62}, 44.0f, 5, false);
    slot.priceXWithIcon = 28.0f;
    entry.exchanges.push_back(slot);
    entry.buttonBuy = &buy;

    engine::Label& owned = kit::addLabel(row, "SoldOut", shoptext::text("shop.soldOut"), {290, -6},
                                         {244, 70}, 40.0f, 3);
    owned.setBold(true);
    owned.setColor(kit::kPale);
    owned.gameObject().setActive(false);
    entry.soldOut = &owned.gameObject();
}

// The sold item's description under its name, in two lines at most.
void addDescription(engine::SceneObject& row, SimpleItemShop& entry) {
    engine::Label& des = kit::addLabel(row, "Des", "", {-40, -28}, {360, 84}, 30.0f, 3);
    des.setAlignment(engine::TextAlign::Left);
    des.setColor(kit::kPale);
    des.setOverflow(engine::Overflow::ShrinkContent);
    entry.des = &des;
}

// The action that raises a row's first action with its record (bound by the layer to
// buyWayOne).
template <class T>
std::function<void()> buyAction(T& entry) {
    engine::Ref<T> self(&entry);
    return [self] {
        if (self) self->onExecute(0);
    };
}

// A pack row: its contents (one line: the currency and the amount) under the name.
PackageItemShop& buildPackageRow(engine::SceneObject& row) {
    auto* entry = row.addComponent<PackageItemShop>();
    buildRowBase(row, *entry, buyAction(*entry));
    entry->childIcons.emplace_back(
        &kit::addSprite(row, "ContentIcon", "", {-210, -30}, {56, 56}, 3));
    engine::Label& amount = leftLabel(row, "Content", {-6, -30}, {308, 56}, 44.0f);
    amount.setBold(true);
    entry->childContents.emplace_back(&amount);
    return *entry;
}

void buildCrystalRow(engine::SceneObject& row) {
    PackageItemShop& entry = buildPackageRow(row);
    // The bonus ribbon sits across the picture's top corner; it comes and goes with its text.
    engine::Label& bonus =
        kit::addCaption(row, "Bonus", "", {-348, 70}, {140, 34}, 27.0f, 6, false);
    kit::addSprite(bonus.gameObject(), "Ribbon", "UI/Badge", {0, -2}, {160, 46}, 5);
    bonus.gameObject().setActive(false);
    entry.bonuslabel = &bonus;
}

void buildBoosterRow(engine::SceneObject& row) {
    auto* entry = row.addComponent<BoosterItemShopUI>();
    buildRowBase(row, *entry, buyAction(*entry));
    addDescription(row, *entry);
    engine::Sprite& pill =
        kit::addSprite(row, "Time", "UI/Counter", {-338, -66}, {156, 46}, 5, true);
    engine::Label& time =
        kit::addCaption(pill.gameObject(), "Text", "", {0, 1}, {136, 38}, 30.0f, 6, false);
    entry->time = &time;
}

void registerRows(engine::Templates& templates) {
    if (!templates.has(kGoldRow)) {
        templates.add(kGoldRow, [](engine::SceneObject& row) { buildPackageRow(row); });
    }
    if (!templates.has(kCrystalRow)) templates.add(kCrystalRow, buildCrystalRow);
    if (!templates.has(kBoosterRow)) templates.add(kBoosterRow, buildBoosterRow);
}

// One layer under the stack: its card, header and the grid its rows go into.
template <class TLayer>
TLayer& buildLayer(engine::SceneObject& stack, const std::string& name, const char* shop,
                   const char* rowTemplate, const std::string& heading) {
    engine::SceneObject* object = stack.createChild(name);
    auto* layer = object->addComponent<TLayer>();
    layer->nameShop = shop;
    layer->templateItem = rowTemplate;
    engine::Sprite& card =
        kit::addSprite(*object, "Card", "UI/Slot", {0, -300}, {908, 600}, 1, true);
    layer->boxOut = &card;
    engine::Label& title = kit::addLabel(*object, "Header", heading, {0, -46}, {600, 64}, 48.0f, 2);
    title.setBold(true);
    title.setOverflow(engine::Overflow::ShrinkContent);
    layer->header = &title.gameObject();
    engine::SceneObject* rows = object->createChild("Rows");
    // The grid centres its first cell on its position.
    rows->setLocalPosition({0.0f, kRowsTop - kRowPitch / 2.0f, 0.0f});
    auto* grid = rows->addComponent<engine::Grid>();
    grid->arrangement = engine::Arrangement::Horizontal;
    grid->maxPerLine = 1;
    grid->cellWidth = kRowSize.x;
    grid->cellHeight = kRowPitch;
    grid->pivot = {0.5f, 1.0f};
    layer->AttachMent(rows);
    return *layer;
}

// The no-ads offer as a single shop button: it loads its own offer and buys it itself.
void buildNoAdsButton(engine::SceneObject& stack) {
    engine::SceneObject* holder = stack.createChild("NoAds");
    // Framed like the layers, so it lines up with their rows.
    kit::addSprite(*holder, "Card", "UI/Slot", {0, -kRowSize.y / 2.0f - LayerShopFramed::kPadding},
                   {kRowSize.x + 2.0f * LayerShopFramed::kPadding,
                    kRowSize.y + 2.0f * LayerShopFramed::kPadding},
                   1, true);
    engine::SceneObject* row = holder->createChild("Offer");
    row->setLocalPosition({0.0f, -kRowSize.y / 2.0f - LayerShopFramed::kPadding, 0.0f});
    auto* entry = row->addComponent<SimpleItemShop>();
    entry->independence = true;
    entry->nameShop = kSingleShop;
    entry->itemName = "BlockADS";
    engine::Ref<SimpleItemShop> self(entry);
    buildRowBase(*row, *entry, [self] {
        if (self) self->buySelfWayOne();
    });
    addDescription(*row, *entry);
}

BoxShopCommon* build(engine::SceneObject& ui) {
    registerRows(ui.engine().templates());
    kit::DialogFrame frame = kit::buildDialogFrame(ui, "BoxShopCommon", kPanelDepth, kFrameSize,
                                                   shoptext::text("shopCommon.title"));
    // The window clips and scrolls; the card behind it stays on its own object.
    engine::SceneObject* window = frame.frame->createChild("List");
    window->setLocalPosition({0.0f, kWindowY, 0.0f});
    auto* panel = window->addComponent<engine::Panel>();
    panel->setDepth(kPanelDepth + 1);
    panel->setClipRect({0.0f, 0.0f}, kWindowSize);
    auto* scroll = window->addComponent<engine::ScrollView>();
    scroll->movement = engine::ScrollMovement::Vertical;
    engine::SceneObject* top = frame.frame->createChild("WindowTop");
    top->setLocalPosition({0.0f, kWindowY + kWindowSize.y / 2.0f, 0.0f});

    engine::SceneObject* stack = window->createChild("Stack");
    stack->setLocalPosition({-454.0f, kWindowSize.y / 2.0f - 10.0f, 0.0f});
    auto* table = stack->addComponent<engine::Table>();
    table->spacing = {0.0f, kLayerGap};
    buildLayer<LayerShopBooster>(*stack, "LayerShopBooster", BoxShopCommon::kShopBooster,
                                 kBoosterRow, shoptext::text("shopCommon.boosters"));
    buildLayer<LayerShopGold>(*stack, "LayerShopGold", BoxShopCommon::kShopGold, kGoldRow,
                              shoptext::text("shopCommon.coins"));
    buildLayer<LayerShopCrystal>(*stack, "LayerShopCrystal", BoxShopCommon::kShopCrystal,
                                 kCrystalRow, shoptext::text("shopCommon.crystals"));
    buildNoAdsButton(*stack);

    auto* box = frame.root->addComponent<BoxShopCommon>();
    box->container = frame.element;
    box->title = frame.title;
    box->table = table;
    box->scroll = scroll;
    box->windowTop = top;

    if (HUDManager* hud = HUDManager::InstanceRaw()) {
        hud->boxShop = frame.element;
        engine::Ref<BoxShopCommon> self(box);
        hud->showShopPage = [self](int page) {
            if (self) self->showPage(page);
        };
        hud->refreshDialogButtons();
    }
    return box;
}

}  // namespace commonshopbuild

BoxShopCommon* buildBoxShopCommon(engine::SceneObject& ui) {
    return commonshopbuild::build(ui);
}

}  // namespace Mub
