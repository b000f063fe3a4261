/*
 * Builds the rows of the zone chooser and keeps what they show in step with the player's progress
 * and coins. The template builder creates the widgets and links them into a ZoneItem; setInfo then
 * fills the row for one zone. The parts that depend on coins are in showLockState, which setInfo
 * calls and which a coin event calls again while the row is enabled. Both rest on the free
 * functions for price, lock and affordability, so the row and other callers judge a zone by the
 * same rules.
 */
#include "map/ZoneItem.hpp"

#include <fmt/format.h>

#include <string>

#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "economy/objExtend.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "map/ItemPicture.hpp"
#include "ui/WidgetKit.hpp"
#include "util/LocalizedString.hpp"

namespace Mub {

using KepaEngine::Tools::translateTerm;

namespace {

constexpr engine::Vec2 kRowSize{820.0f, 260.0f};
constexpr engine::Vec2 kPictureSize{280.0f, 210.0f};

// Creates the row's widgets and links each to the ZoneItem that will drive it. Texts left empty
// here are filled by setInfo; translated captions are set once, when the row is built.
void buildZoneItem(engine::SceneObject& root) {
    engine::Sprite& card = kit::addSprite(root, "Row", "UI/Row", {0, 0}, kRowSize, 2, true);
    auto* item = root.addComponent<ZoneItem>();
    // The press handler holds a weak reference and checks it, so a press that arrives after the
    // row is gone does nothing.
    engine::Ref<ZoneItem> self(item);
    kit::makePressable(card.gameObject(), [self] {
        if (ZoneItem* row = self.get()) row->onExecuteFirst();
    });
    engine::Sprite& picture =
        kit::addSprite(card.gameObject(), "Icon", "", {-250, 0}, kPictureSize, 3);
    item->icon = engine::Ref<engine::Sprite>(&picture);
    // The lock is a child of the picture and lies centred on it, one depth higher.
    engine::Sprite& lock =
        kit::addSprite(picture.gameObject(), "Lock", "UI/Lock", {0, 0}, {110, 110}, 4);
    item->layerNotUnlocked = engine::Ref<engine::SceneObject>(&lock.gameObject());
    engine::Label& name = kit::addLabel(card.gameObject(), "Name", "", {140, 70}, {480, 70}, 50, 4);
    name.setBold(true);
    item->nameZone = engine::Ref<engine::Label>(&name);
    engine::Label& tap =
        kit::addLabel(card.gameObject(), "FactorTap", "", {140, 0}, {480, 56}, 38, 4);
    item->factorTap = engine::Ref<engine::Label>(&tap);
    engine::Label& cost =
        kit::addLabel(card.gameObject(), "Price", "", {170, -70}, {420, 60}, 44, 4);
    cost.setBold(true);
    item->price = engine::Ref<engine::Label>(&cost);
    // A child of the price label, so switching the label off hides the coin with it.
    kit::addSprite(cost.gameObject(), "Coin", "Icons/Coin", {-190, 0}, {56, 56}, 5);
    engine::Label& open =
        kit::addLabel(card.gameObject(), "Unlocked", translateTerm("zone.box.unlocked"), {140, -70},
                      {480, 56}, 38, 4);
    open.setColor(kit::kPale);
    item->unlockedNote = engine::Ref<engine::Label>(&open);
    engine::Sprite& here = kit::addSprite(card.gameObject(), "URHere", "UI/ButtonGreen",
                                          {-250, -80}, {230, 60}, 5, true);
    engine::Label& hereText = kit::addLabel(
        here.gameObject(), "Text", translateTerm("zone.box.here"), {0, 2}, {210, 50}, 32, 6);
    hereText.setColor(engine::Color::white());
    item->uRhere = engine::Ref<engine::SceneObject>(&here.gameObject());
    // Where the "you are here" marker sits on an open zone: a locked zone never shows both.
    engine::Sprite& ready = kit::addSprite(card.gameObject(), "Affordable", "UI/ButtonGreen",
                                           {-250, -80}, {230, 60}, 5, true);
    kit::addCaption(ready.gameObject(), "Text", translateTerm("zone.box.affordable"), {0, 2},
                    {210, 50}, 32, 6);
    item->affordableMark = engine::Ref<engine::SceneObject>(&ready.gameObject());
}

}  // namespace

// Checks first, so repeated calls keep the template already registered.
void registerZoneItemTemplate(engine::Engine& engine) {
    if (!engine.templates().has(ZoneItem::kTemplate)) {
        engine.templates().add(ZoneItem::kTemplate, buildZoneItem);
    }
}

// The catalogue stores the price as text; clearDot prepares it before it is read as a number.
BigAmount zoneUnlockPrice(const ZoneObject& zone) {
    return BigAmount(KepaEngine::Tools::objExtend::clearDot(zone.moneyToUnlock));
}

// Locked is the answer in doubt: without a game, or without a record for the zone, it returns
// true.
bool isZoneLocked(const ZoneObject& zone) {
    GameManager* game = GameManager::Instance();
    const ZoneInfoSaved* record =
        game != nullptr ? game->Database().getZoneInfo(zone.itemID) : nullptr;
    return record == nullptr || !record->IsUnLock();
}

// An open zone is never affordable, which keeps this mark and the "you are here" marker, placed on
// the same spot, from needing to share it.
bool canAffordZone(const ZoneObject& zone) {
    GameManager* game = GameManager::Instance();
    if (game == nullptr || !isZoneLocked(zone)) return false;
    const BigAmount cost = zoneUnlockPrice(zone);
    // A free zone does not count as affordable, as there is nothing to pay.
    if (cost <= BigAmount(0)) return false;
    const BaseItemGameInstanced* coins = game->Database().getItem("Coin");
    // Owning exactly the price is enough; with no coin item at all the answer is false.
    return coins != nullptr && coins->QuantityBig() >= cost;
}

// The base call comes first because showLockState reads the zone from `_info`. With a null zone
// the widgets keep what they showed before. Each link is tested, so a row lacking some widget
// still fills the others.
void ZoneItem::setInfo(const ZoneObject* const& pInfo) {
    BaseItem::setInfo(pInfo);
    if (pInfo == nullptr) return;
    GameManager* game = GameManager::Instance();
    const bool unlocked = !isZoneLocked(*pInfo);

    if (engine::SceneObject* marker = uRhere.get()) {
        marker->setActive(game != nullptr && game->ZoneChoosed() == pInfo->itemID);
    }
    showLockState();
    if (engine::Label* label = factorTap.get()) {
        // The translated text is the format string and is known only at run time, hence
        // fmt::runtime. Its placeholder receives the tap factor.
        label->setText(
            fmt::format(fmt::runtime(translateTerm("zone.box.tapGive")), pInfo->factorTap));
    }
    if (engine::SceneObject* lock = layerNotUnlocked.get()) lock->setActive(!unlocked);
    if (engine::Sprite* picture = icon.get()) {
        // A locked zone's picture is tinted black, so its shape shows but not its details.
        picture->setColor(unlocked ? engine::Color::white() : engine::Color::black());
        showItemPicture(*picture, *pInfo, "Default", picture->size());
    }
    if (engine::Label* label = nameZone.get()) label->setText(pInfo->displayNameItem.Value());
}

// Refreshes price, note and mark alone, leaving picture and name untouched, so it is cheap enough
// to run on each coin change.
void ZoneItem::showLockState() {
    const ZoneObject* zone = _info;
    if (zone == nullptr) return;
    const bool locked = isZoneLocked(*zone);
    const bool affordable = canAffordZone(*zone);
    if (engine::Label* label = price.get()) {
        std::string shortForm = KepaEngine::Tools::objExtend::ToKMBTA(zone->moneyToUnlock);
        // A free zone shows no price at all rather than "0" coins; an open one none either.
        if (shortForm == "0" || !locked) shortForm.clear();
        label->setText(shortForm);
        label->setColor(affordable ? kAffordableColor : kit::kInk);
        // An empty price switches off label and coin together. A locked zone costing 0 thus shows
        // neither price nor open note, and no affordable mark.
        label->gameObject().setActive(!shortForm.empty());
    }
    if (engine::Label* note = unlockedNote.get()) note->gameObject().setActive(!locked);
    if (engine::SceneObject* mark = affordableMark.get()) mark->setActive(affordable);
}

// Inventory events arrive for other items too; only coins can change what the row shows here.
void ZoneItem::OnKpEvent(GameDatabaseInventoryEvent event) {
    if (event.item != nullptr && event.item->itemID == "Coin") showLockState();
}

// Paired with onDisable, so a hidden row gets no events. Enabling does not redraw; the contents
// come from setInfo.
void ZoneItem::onEnable() {
    KepaEngine::Tools::KpEventManager::AddListener<GameDatabaseInventoryEvent>(this);
}

void ZoneItem::onDisable() {
    KepaEngine::Tools::KpEventManager::RemoveListener<GameDatabaseInventoryEvent>(this);
}

}  // namespace Mub
