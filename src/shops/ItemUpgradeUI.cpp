/*
 * Builds an upgrade row and switches it between two states, raisable and at its limit. On every
 * setInfo the base row fills the common parts, then the current level is compared with the offer's
 * limit, and that one answer decides button, badge and text together. The builder must fill the
 * payment slot and the links first, since setInfo writes through them. A press on the button
 * raises action 0.
 */
#include "shops/ItemUpgradeUI.hpp"

#include "core/GameManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "shops/ShopText.hpp"
#include "ui/WidgetKit.hpp"

namespace Mub {

namespace {

// Must match the separator in the upgrade texts, spaces included, because contentText cuts at it.
constexpr const char* kArrow = " => ";
// The colour of what an upgrade brings: a leafy green that reads on the pale row.
constexpr engine::Color kGain{0.18f, 0.55f, 0.2f, 1.0f};

// Left-aligned, one line, shrunk to fit its rectangle: a long text never runs into the button.
engine::Label& addRowText(engine::SceneObject& row, const std::string& name, engine::Vec2 at,
                          engine::Vec2 size, float fontSize) {
    engine::Label& label = kit::addLabel(row, name, "", at, size, fontSize, 3);
    label.setAlignment(engine::TextAlign::Left);
    label.setOverflow(engine::Overflow::ShrinkContent);
    label.setWrap(false);
    return label;
}

}  // namespace

bool ItemUpgradeUI::canUpgrade(const ShopItemInfo& record, int level) {
    // With a limit of 5, level 4 can still be raised and level 5 cannot. A limit of 0 allows no
    // upgrade at all.
    return record.limitUpgrade == -1 || level < record.limitUpgrade;
}

std::string ItemUpgradeUI::contentText(const std::string& upgradeText, bool upgradable) {
    if (upgradable) return upgradeText;
    const std::size_t arrow = upgradeText.find(kArrow);
    // "8 => 7" becomes "8", with no space left at the end. A text without the arrow is returned
    // whole.
    return arrow == std::string::npos ? upgradeText : upgradeText.substr(0, arrow);
}

void ItemUpgradeUI::setInfo(const ShopItemInfo& pInfo) {
    SimpleItemShop::setInfo(pInfo);
    const BaseItemGame* sold = pInfo.itemSell;
    GameManager* game = GameManager::Instance();
    // Without a manager or a sold item the level counts as 0, so the row shows the state of an
    // upgrade not yet raised.
    const int level = game != nullptr && sold != nullptr ? game->getLevelItem(sold->itemID) : 0;
    const bool upgradable = canUpgrade(pInfo, level);

    // The whole button object is switched, which takes the price on its face with it. The badge
    // gets the opposite value, so the two are not shown together.
    if (engine::Button* button = btnBuy.get()) button->gameObject().setActive(upgradable);
    if (engine::SceneObject* badge = maxBadge.get()) badge->setActive(!upgradable);
    if (engine::Label* text = content.get()) {
        text->setText(
            contentText(sold != nullptr ? sold->GetUpgradeString() : std::string(), upgradable));
    }
    if (engine::Label* shown = levelLabel.get()) {
        // Level 2 with a limit of 5 gives "2/5"; without a limit it is just "2".
        std::string figure = std::to_string(level);
        if (pInfo.limitUpgrade != -1) figure += "/" + std::to_string(pInfo.limitUpgrade);
        shown->setText(shoptext::text("upgrade.level", figure));
    }
}

ItemUpgradeUI& buildItemUpgradeUI(engine::SceneObject& row) {
    auto* entry = row.addComponent<ItemUpgradeUI>();
    auto* card = row.addComponent<engine::Sprite>();
    card->setSpriteName("UI/Row");
    card->setType(engine::SpriteType::Sliced);
    card->setSize({940, 230});
    card->setDepth(2);
    // The whole row takes the finger, so a drag that starts anywhere on it scrolls the list.
    row.addComponent<engine::BoxCollider>();

    // Set before the picture is made, so that the sprite starts with the same box the entry keeps.
    entry->iconSize = {170, 170};
    entry->icon = &kit::addSprite(row, "Icon", "", {-360, 0}, entry->iconSize, 3);

    // The texts fill the middle of the row, from the picture to the button.
    constexpr float kTextX = -20.0f;
    // Centred on -20, the texts reach from -255 to 215. The picture ends at -275 and the button
    // begins at 230, so a wider text block would soon touch one of them.
    constexpr float kTextWidth = 470.0f;
    engine::Label& name = addRowText(row, "Name", {kTextX, 70}, {kTextWidth, 56}, 44.0f);
    name.setBold(true);
    entry->nameItem = &name;
    engine::Label& des = addRowText(row, "Desc", {kTextX, 20}, {kTextWidth, 40}, 30.0f);
    des.setColor(kit::kPale);
    entry->des = &des;
    engine::Label& gain = addRowText(row, "Content", {kTextX, -32}, {kTextWidth, 52}, 42.0f);
    gain.setBold(true);
    gain.setColor(kGain);
    entry->content = &gain;
    engine::Label& level = addRowText(row, "Level", {kTextX, -80}, {kTextWidth, 38}, 30.0f);
    level.setColor(kit::kPale);
    entry->levelLabel = &level;

    // The buy button carries the price: the slot of the first payment way lies on its face.
    engine::Ref<ItemUpgradeUI> self(entry);
    engine::Button& buy = kit::addButton(row, "Buy", "", {335, 0}, {210, 96}, 3, [self] {
        if (self) self->onExecute(0);
    });
    engine::Sprite* face = buy.gameObject().getComponent<engine::Sprite>();
    if (face != nullptr) face->setSpriteName("UI/ButtonGreen");
    buy.setNormalSprite("UI/ButtonGreen");
    // Two links to one button: `btnBuy` is the one this row hides at the limit, `buttonBuy`
    // belongs to the base row.
    entry->btnBuy = &buy;
    entry->buttonBuy = &buy;
    engine::SceneObject* way = buy.gameObject().createChild("Way0");
    PaymentUI slot;
    slot.container = way;
    slot.iconBox = {60, 60};
    slot.icon = &kit::addSprite(*way, "Icon", "", {-64, 4}, slot.iconBox, 5);
    slot.priceXWithIcon = 26.0f;
    slot.price = &kit::addCaption(*way, "Price", "", {26, 4}, {130, 64}, 44.0f, 5, false);
    // The list takes a copy of the slot, so its fields must be filled before this line.
    entry->exchanges.push_back(slot);

    // The badge has the button's place and size, so the row keeps its layout when one replaces the
    // other.
    engine::Sprite& badge = kit::addSprite(row, "Max", "UI/Counter", {335, 0}, {210, 96}, 3, true);
    kit::addCaption(badge.gameObject(), "Text", shoptext::text("upgrade.max"), {0, 2}, {180, 70},
                    46.0f, 4, false);
    // Hidden until setInfo has compared the level with the limit.
    badge.gameObject().setActive(false);
    entry->maxBadge = &badge.gameObject();
    return *entry;
}

}  // namespace Mub
