/*
 * Runs the main scene's HUD: its panels, dialog buttons, timed offer icons, merge bar and boost
 * labels. Once the "Main" state is ready, stateCheck() fills the merge bar, waits for purchasing,
 * then settles the pack button and builds an icon for each fitting timer. Separately, hookLater()
 * waits a frame after the start before it looks for the dialogs and hides buttons that have
 * nothing to open. Buttons are shown and hidden through ActiveObject() under a named reason, so
 * that separate rules can each have their say on the same button. Callbacks hold a Ref to the HUD
 * and test it, because timers, models and advertisements may answer after it is gone.
 */
#include "progression/HUDManager.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <utility>

#include "audio/BoxSetting.hpp"
#include "core/GameManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "economy/BigAmount.hpp"
#include "engine/assets/BasicAssets.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/services/OutsideServices.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "map/ChooseZoneLayer.hpp"
#include "progression/ActiveObjectReasons.hpp"
#include "progression/BoxCreatureCollection.hpp"
#include "progression/BoxEvolutionPack.hpp"
#include "progression/HudPanels.hpp"
#include "progression/TimeListenerLabel.hpp"
#include "rewards/BoxWheelFortune.hpp"
#include "rewards/RewardAdWait.hpp"
#include "shops/BoxShopCreature.hpp"
#include "shops/BoxUpgrade.hpp"
#include "timers/TimeCounter.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "timers/TimeCounterInfoCollection.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"

namespace Mub {

using KepaEngine::Tools::UIElement;

namespace {

// Hide reason of the evolution-pack button while the zone may not take the pack.
constexpr const char* kEvolutionPackRule = "EvolutionPack";
// The sweep of the guide's hand.
constexpr engine::Vec3 kHandFrom{-200.0f, -200.0f, 0.0f};
constexpr engine::Vec3 kHandTo{200.0f, 200.0f, 0.0f};
constexpr double kHandSeconds = 1.5;
// Range of the evolution-bonus cool-down when the remote value does not read.
constexpr int kEvolutionDelayFrom = 300;

void showPanel(const HUDManager::Panel& panel) {
    if (UIElement* element = panel.get()) element->show();
}

// The game manager's collection comes first and the time counter's second. With neither the result
// is null, and the callers then leave everything as it is.
TimeCounterInfoCollection* liveTimers() {
    GameManager* manager = GameManager::Instance();
    if (manager != nullptr && manager->timeCollection != nullptr) return manager->timeCollection;
    TimeCounter* counter = TimeCounter::Instance();
    return counter == nullptr ? nullptr : counter->timeCollection();
}

// Empty pieces are kept, so "a//b" gives "a", "" and "b". Text without the separator gives one
// piece, so the result has at least one element and checkExistPackage() can take front() without a
// test.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type begin = 0;
    while (true) {
        const auto end = text.find(separator, begin);
        // For the last piece end is npos; npos minus begin is still more than the characters left,
        // and substr() stops at the end of the text.
        parts.push_back(text.substr(begin, end - begin));
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    return parts;
}

// Returns `id` with the first `prefix` cut out.
std::string withoutPrefix(const std::string& id, const std::string& prefix) {
    // The prefix is looked for anywhere in the ID, and an ID without it comes back unchanged.
    std::string rest = id;
    if (const auto at = rest.find(prefix); at != std::string::npos) rest.erase(at, prefix.size());
    return rest;
}

// Returns `text` read as a whole number with nothing else in it, or nothing.
std::optional<int> wholeNumber(std::string text) {
    // Remote values are typed by hand; spaces round the figures are forgiven.
    text.erase(0, text.find_first_not_of(' '));
    // Text of spaces alone is already empty by now. The search then returns npos, adding 1 wraps
    // it to 0, and erasing from 0 does nothing.
    text.erase(text.find_last_not_of(' ') + 1);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // " 12 " gives 12, while "12a" is refused because the reading stops before the end. A figure
    // too large for an int is refused through the error code.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

engine::SceneObject* childNamed(const engine::SceneObject& parent, const std::string& name) {
    // Offer names hold "/", so a path lookup would read them as nested objects.
    for (engine::SceneObject* child : parent.children()) {
        // A child being destroyed is passed over, so an icon on its way out does not block a new
        // one of the same name.
        if (child->name() == name && !child->isBeingDestroyed()) return child;
    }
    return nullptr;
}

// Removes the icons of `prefix` offers that belong to a zone other than `zone`: after a zone
// change they would offer another zone's creatures.
void dropOtherZones(engine::SceneObject* parent, const std::string& prefix,
                    const std::string& zone) {
    if (parent == nullptr) return;
    // The slash makes the zone match as a whole name: for Zone1 a name ending in "/Zone1" stays,
    // and one ending in "/Zone11" goes.
    const std::string ending = "/" + zone;
    for (engine::SceneObject* icon : parent->children()) {
        const std::string& name = icon->name();
        if (name.rfind(prefix, 0) != 0) continue;
        if (name.size() >= ending.size() &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
            continue;
        }
        // A child being destroyed can still be among its parent's children, as childNamed() allows
        // for, so the icon is hidden first.
        icon->setActive(false);
        icon->destroy();
    }
}

void relay(engine::SceneObject* parent) {
    if (parent == nullptr) return;
    if (auto* grid = parent->getComponent<engine::Grid>()) grid->reposition();
}

}  // namespace

// --- life ---

void HUDManager::onAwake() {
    IncomeHud::setCurrent(this);
}

void HUDManager::onDestroying() {
    IncomeHud::clearCurrent(this);
}

// The whole check runs again on each enabling, which brings the offers up to date when the HUD
// comes back. onDisable() stops a check that is still waiting.
void HUDManager::onEnable() {
    stateRoutine_ = startRoutine(stateCheck());
}

void HUDManager::onDisable() {
    stopRoutine(stateRoutine_);
}

// hooked_ is set in hookLater() and keeps the chooser's listeners from being added a second time.
void HUDManager::start() {
    if (!hooked_) startRoutine(hookLater());
}

engine::Routine HUDManager::stateCheck() {
    while (!GameManager::readyForThisState("Main"))
        co_await engine::nextFrame();
    // The merge bar needs nothing from the store, so it is filled before the wait for purchasing.
    // An empty purchasingReady counts as ready.
    updateTimeMixing();
    while (purchasingReady && !purchasingReady())
        co_await engine::nextFrame();
    checkEvolutionPack();
    checkExistMultiplyBonus();
    checkExistPackage();
}

engine::Routine HUDManager::hookLater() {
    // The dialogs and the zone chooser are built after the HUD in the same scene.
    co_await engine::nextFrame();
    hooked_ = true;
    if (!boxSetting) {
        if (auto* settings = engine().findObjectOfType<BoxSetting>(true)) {
            boxSetting = settings->container;
        }
    }
    hookZoneChooser();
    // This comes after the frame's wait, so panels linked in the meantime count as present.
    refreshDialogButtons();
}

// Tries the chooser's own container first, then a panel on its object, among its children and
// among its parents. With a panel, opening and closing arrive as events; without one the object is
// kept and lateUpdate() asks it every frame.
void HUDManager::hookZoneChooser() {
    auto* chooser = engine().findObjectOfType<ChooseZoneLayer>(true);
    if (chooser == nullptr) return;
    engine::SceneObject& object = chooser->gameObject();
    UIElement* panel = chooser->container.get();
    if (panel == nullptr) panel = object.getComponent<UIElement>();
    if (panel == nullptr) panel = object.getComponentInChildren<UIElement>(true);
    if (panel == nullptr) panel = object.getComponentInParent<UIElement>();
    if (panel == nullptr) {
        chooserObject_ = &object;
        return;
    }
    chooserPanel_ = panel;
    engine::Ref<HUDManager> self(this);
    panel->onEnableEvent.add([self] {
        if (self) self->zoneChooserShown(true);
    });
    panel->onDisableEvent.add([self] {
        if (self) self->zoneChooserShown(false);
    });
    // A panel that is already live was enabled before these listeners were added, so its state is
    // applied directly.
    if (panel->isLive()) zoneChooserShown(true);
}

void HUDManager::lateUpdate() {
    // Without a panel to tell us, the chooser's own object says whether it is open.
    if (engine::SceneObject* chooser = chooserObject_.get()) {
        zoneChooserShown(chooser->activeInHierarchy());
    }
}

void HUDManager::zoneChooserShown(bool shown) {
    // Only a change goes further, so lateUpdate() can call this every frame without setting the
    // reason again and again.
    if (shown == chooserShown_) return;
    chooserShown_ = shown;
    ActiveObject(inGameHud.get(), kZoneChooser, !shown);
}

// --- counted show/hide ---

void HUDManager::ActiveObject(engine::SceneObject* object, const std::string& reason, bool active) {
    // Null is accepted, so callers such as refreshDialogButtons() can pass links that may be
    // missing.
    if (object == nullptr) return;
    ActiveObjectReasons::of(engine()).ActiveObject(object, reason, active);
}

// Acts on the object two levels above the label, so what surrounds the text is shown or hidden
// with it. If either level is missing nothing happens.
void HUDManager::factorGoldToBuyActive(const std::string& reason, bool active) {
    engine::Label* label = factorGoldToBuy.get();
    if (label == nullptr) return;
    engine::SceneObject* parent = label->gameObject().parent();
    if (parent == nullptr || parent->parent() == nullptr) return;
    ActiveObject(parent->parent(), reason, active);
}

void HUDManager::refreshDialogButtons() {
    // Either a shop panel or a page handler counts as a shop. The super-income button accepts the
    // shop as well, because showBoxMoreGold() falls back on the booster page. The evolution and
    // reward buttons also have rules of their own, kept under other reasons, so being wired is not
    // the whole condition for them.
    const bool shop = boxShop || static_cast<bool>(showShopPage);
    const std::pair<engine::SceneObject*, bool> buttons[] = {
        {btnShopGold.get(), shop},
        {btnShopCrystal.get(), shop},
        {btnShopBooster.get(), shop},
        {btnSuperIncome.get(), shop || bool(boxMoreGold)},
        {btnUpgrade.get(), static_cast<bool>(boxUpgrade)},
        {btnWheel.get(), bool(boxWheel)},
        {btnMagicCase.get(), bool(boxMagicCaseContain)},
        {btnVip.get(), bool(boxVip)},
        {btnMission.get(), bool(boxMission)},
        {btnEvlotion.get(), bool(boxEvolution)},
        {btnRewardADS.get(), bool(boxRewardADS)},
    };
    for (const auto& [button, wired] : buttons)
        ActiveObject(button, kNoDialog, wired);
}

// --- calls from the rest of the game ---

void HUDManager::showBoxFullSlot() {
    showFullSlotPanel("hud.fullSlot.text");
}

void HUDManager::showBoxPageFull() {
    showFullSlotPanel("hud.pageFull.text");
}

void HUDManager::showFullSlotPanel(const std::string& textTerm) {
    UIElement* panel = boxFullSlot.get();
    if (panel == nullptr) return;
    // One panel serves both refusals; its message is written on every opening.
    if (engine::SceneObject* message = panel->gameObject().find("Frame/Message")) {
        if (auto* label = message->getComponent<engine::Label>()) label->setText(hudText(textTerm));
    }
    // The panel opens even when its message object or label is missing, with whatever text it had.
    panel->show();
}

bool HUDManager::isBoxFullSlotOpen() const {
    const UIElement* panel = boxFullSlot.get();
    // The whole hierarchy is asked, so a panel under a hidden parent counts as closed.
    return panel != nullptr && panel->gameObject().activeInHierarchy();
}

void HUDManager::showBoxNotEnough(const BaseItemGame* item) {
    if (item == nullptr) return;
    // Crystal and Coin are the two items with an answer here; for another item the call does
    // nothing.
    if (item->itemID == "Crystal") {
        showPanel(boxNotEnoughCrystal);
    } else if (item->itemID == "Coin") {
        // Missing coins lead to the shop's gold page where there is a shop, and to the small panel
        // otherwise.
        if (showShopPage || boxShop) {
            showBoxShopGold();
        } else {
            showPanel(boxNotEnoughCoin);
        }
    }
}

int HUDManager::timeDelayBonusEvolution() {
    GameManager* manager = GameManager::InstanceRaw();
    return manager != nullptr ? manager->TimeDelayBonusEvolution() : kEvolutionDelayFrom;
}

void HUDManager::showBoxEvo(const CreatureItem* from, const CreatureItem* to,
                            CreatureInstanceSaved* record) {
    TimeCounterInfoCollection* timers = liveTimers();
    if (timers == nullptr) return;
    // A timer with "EvolutionMub" anywhere in its ID refuses the offer.
    for (const auto& timer : timers->timers()) {
        if (timer && timer->id.find("EvolutionMub") != std::string::npos) return;
    }
    // The cool-down is started before the offer is shown, so it runs whatever the player answers
    // and even when no offer handler is set.
    TimeCounterInfo block(kEvolutionBlock, timeDelayBonusEvolution());
    block.autoRemoveIfToDestiny = true;
    block.resetOnStart = true;
    if (TimeCounter* counter = TimeCounter::Instance()) {
        counter->addTimer(block);
    } else if (GameManager* manager = GameManager::Instance()) {
        // Without a time counter the timer goes straight into the database, and its start moment
        // has to be written by hand.
        manager->Database().addTime(block).firstTimeAdd = TimeCounter::CounterValue();
    }
    if (showEvoOffer) showEvoOffer(from, to, record);
}

void HUDManager::checkEvolutionPack() {
    engine::SceneObject* button = btnEvlotion.get();
    GameManager* manager = GameManager::Instance();
    if (button == nullptr || manager == nullptr) return;
    const std::string zone = manager->ZoneChoosed();
    // The pack starts as not offered, and Zone1 leaves it so, as does a zone whose info cannot be
    // found.
    bool offered = false;
    if (zone != "Zone1") {
        const ZoneInfoSaved* info = manager->Database().getZoneInfo(zone);
        const std::string kind = info == nullptr ? std::string() : info->CurentUnlock();
        // The kind's number: its ID without the creature word.
        const std::string number = kind.size() > 3 ? kind.substr(3) : std::string();
        // "Mub4" gives the number 4, which passes the limit of 5, and "Mub12" gives 12, which does
        // not. An ID of three characters or fewer leaves an empty text, which reads as no rank;
        // the test for a rank stands first so that an empty one is not read.
        const std::optional<int> rank = wholeNumber(number);
        offered = rank && *rank <= 5 &&
                  !GameManager::loadSetting<bool>(BoxEvolutionPack::boughtKey(zone), false) &&
                  BoxEvolutionPack::canTake(zone);
    }
    // The reason is set for false as well, so a button offered earlier is withdrawn when the zone
    // or the rank no longer fits.
    ActiveObject(button, kEvolutionPackRule, offered);
}

void HUDManager::checkExistMultiplyBonus() {
    TimeCounterInfoCollection* timers = liveTimers();
    GameManager* manager = GameManager::Instance();
    if (timers == nullptr || manager == nullptr) return;
    const std::string zone = manager->ZoneChoosed();
    // Icons of other zones go first and the grid closes up, before the icons of this zone are
    // added.
    dropOtherZones(attachMentPackageMultiplyBonus.get(), kMultiplyBonus, zone);
    relayOffers();
    const GameDatabase& catalogue = GameDatabase::Instance();
    // The IDs are copied out, so the loop that adds icons does not walk the live timer list while
    // time labels are being set up on it.
    std::vector<std::string> ids;
    for (const auto& timer : timers->timers()) {
        if (timer && timer->id.find(kMultiplyBonus) != std::string::npos) ids.push_back(timer->id);
    }
    for (const std::string& id : ids) {
        // After the prefix an ID such as "Coin/Mub3/Zone2" holds the item, the creature and the
        // zone. IDs with more or fewer parts are skipped, as are those of another zone.
        const std::vector<std::string> parts = split(withoutPrefix(id, kMultiplyBonus), '/');
        if (parts.size() != 3) continue;
        const BaseItemGame* item = catalogue.getItemInventory(parts[0]);
        if (item == nullptr || parts[2] != zone) continue;
        // The icon's name is also the timer ID that its time label listens to, so it has to be put
        // together in the same form. Its ending is what dropOtherZones() compares.
        const std::string name = kMultiplyBonus + parts[0] + "/" + parts[1] + "/" + parts[2];
        engine::Ref<HUDManager> self(this);
        // The press may come much later, so the lambda owns copies of both IDs and looks the offer
        // up again at that moment.
        const std::string itemID = parts[0];
        const std::string creatureID = parts[1];
        addOfferIcon(*item, name, [self, itemID, creatureID] {
            HUDManager* hud = self.get();
            if (hud == nullptr) return;
            const GameDatabase& shop = GameDatabase::Instance();
            const ShopItemInfo& second = shop.packageMultiplyBonus2;
            const bool sellsIt = second.itemSell != nullptr && second.itemSell->itemID == itemID;
            // The second package is taken when it sells this item. If it sells something else, or
            // has no item, the first one is used.
            const ShopItemInfo& offer = sellsIt ? second : shop.packageMultiplyBonus1;
            if (hud->showMultiplyBonusOffer) {
                hud->showMultiplyBonusOffer(offer, creatureID);
            } else {
                showPanel(hud->boxMultiplyBonus);
            }
        });
    }
}

void HUDManager::checkExistPackage() {
    TimeCounterInfoCollection* timers = liveTimers();
    GameManager* manager = GameManager::Instance();
    if (timers == nullptr || manager == nullptr) return;
    const std::string zone = manager->ZoneChoosed();
    dropOtherZones(attachMentPackageMultiplyBonus.get(), kPackage, zone);
    relayOffers();
    std::vector<std::string> ids;
    for (const auto& timer : timers->timers()) {
        if (timer && timer->id.find(kPackage) != std::string::npos &&
            timer->id.find(zone) != std::string::npos) {
            ids.push_back(timer->id);
        }
    }
    for (const std::string& id : ids) {
        // Only the item is read from the ID; the zone in the icon's name is the current one, which
        // the filter above has already required.
        const std::string itemID = split(withoutPrefix(id, kPackage), '/').front();
        const BaseItemGame* item = GameDatabase::Instance().getItemInventory(itemID);
        if (item == nullptr) continue;
        engine::Ref<HUDManager> self(this);
        addOfferIcon(*item, kPackage + itemID + "/" + zone, [self] {
            HUDManager* hud = self.get();
            if (hud == nullptr) return;
            // The handler is tested at the press, so one that was set after the icon was made is
            // still used.
            if (hud->showPackageOffer) {
                hud->showPackageOffer(GameDatabase::Instance().startedKit);
            } else {
                showPanel(hud->boxPackedInapp);
            }
        });
    }
}

void HUDManager::addOfferIcon(const BaseItemGame& item, const std::string& name,
                              std::function<void()> onClick) {
    engine::SceneObject* parent = attachMentPackageMultiplyBonus.get();
    // An icon is identified by its name, so running the checks again does not add a second one for
    // the same offer.
    if (parent == nullptr || childNamed(*parent, name) != nullptr) return;
    // The model may take frames to arrive; a second check meanwhile must not ask again.
    if (!pendingIcons_.insert(name).second) return;
    engine::Ref<HUDManager> self(this);
    // This is a plain pointer, so the item has to outlive the load. Both callers pass an item
    // taken from the catalogue.
    const BaseItemGame* entry = &item;
    item.getModelForState(
        [self, entry, name, onClick = std::move(onClick)](std::shared_ptr<engine::Asset> asset) {
            HUDManager* hud = self.get();
            if (hud == nullptr) return;
            // The name is released before the tests that may return, so an attempt that ends there
            // does not block later ones.
            hud->pendingIcons_.erase(name);
            engine::SceneObject* attachment = hud->attachMentPackageMultiplyBonus.get();
            // The attachment may have gone, or an icon of this name may have appeared, while the
            // model was loading, so both are tested again.
            if (attachment == nullptr || childNamed(*attachment, name) != nullptr) return;
            engine::SceneObject* icon = attachment->createChild(name);
            // The icon is built while inactive, and placeOfferIcon() switches it on once it is
            // complete.
            icon->setActive(false);
            auto model = std::dynamic_pointer_cast<engine::TemplateAsset>(asset);
            engine::Templates& templates = hud->engine().templates();
            // The cast gives null for a missing asset as well as for one of another type. Those
            // cases and a template that is not registered all end in the picture below.
            if (model && templates.has(model->templateName())) {
                templates.instantiate(model->templateName(), icon);
            } else {
                // No model for this offer yet: its picture stands in.
                std::string picture = "UI/Treasure";
                // The item's "Default" picture is taken when it has an address; otherwise the
                // treasure picture stays.
                if (const auto* shown = entry->getSpriteInfoForState("Default");
                    shown != nullptr && shown->Icon.hasAddress()) {
                    picture = shown->Icon.address();
                }
                kit::addSprite(*icon, "Picture", picture, {0, 10}, {120, 120}, 4);
            }
            hud->placeOfferIcon(*icon, name, onClick);
        },
        "Default");
}

void HUDManager::placeOfferIcon(engine::SceneObject& icon, const std::string& name,
                                std::function<void()> onClick) {
    icon.addComponent<engine::BoxCollider>()->setSize({130, 150});
    kit::makePressable(icon, std::move(onClick));
    engine::Ref<engine::SceneObject> iconRef(&icon);
    engine::Ref<HUDManager> self(this);
    // The time left on a pill of its own, so it reads over any page art.
    kit::addSprite(icon, "TimePill", "UI/Counter", {0, -66}, {170, 48}, 5, true);
    // The name passed here is the timer's ID. The function at the end removes the icon and closes
    // the gap it leaves; the icon and the HUD are held by separate Refs because either may be gone
    // first.
    TimeListenerLabel time =
        addTimeListenerLabel(icon, "Time", name, {0, -65}, {156, 40}, 30.0f, 6, [iconRef, self] {
            if (engine::SceneObject* gone = iconRef.get()) {
                gone->setActive(false);
                gone->destroy();
            }
            if (HUDManager* hud = self.get()) hud->relayOffers();
        });
    // The listener may have found its timer gone and removed the icon already.
    if (icon.isBeingDestroyed()) return;
    // One line, shrunk to the pill: "23H 59M 58S" must not break after its minutes.
    if (time.label != nullptr) time.label->setWrap(false);
    icon.setAsFirstSibling();
    // The icon is active and first in its row before the grid is laid out, and onOfferIcon() is
    // called last, when the icon is in its place.
    icon.setActive(true);
    relayOffers();
    onOfferIcon(name);
}

void HUDManager::relayOffers() {
    relay(attachMentPackageMultiplyBonus.get());
}

void HUDManager::updateTimeMixing() {
    engine::Sprite* bar = processTimeMixing.get();
    GameManager* manager = GameManager::Instance();
    if (bar == nullptr || manager == nullptr) return;
    // A missing limit counts as 0, which empties the bar and the hint and keeps the division below
    // from being reached.
    const int limit = timeMixLimit == nullptr ? 0 : timeMixLimit->getCurrentUnit();
    // Held as a double so that the division keeps its fraction: 3 of 10 fills 0.3 of the bar,
    // where whole numbers would give 0. Counts beyond the limit fill it to 1.
    const double counted = manager->MixingTime();
    bar->setFillAmount(limit > 0 ? static_cast<float>(std::clamp(counted / limit, 0.0, 1.0))
                                 : 0.0f);
    if (engine::Label* hint = mergeHint.get()) {
        // The count is held to the limit here too, so 12 of 10 reads as 10. The format string is a
        // translated text known only at run time, hence fmt::runtime; its placeholders have to
        // suit two whole numbers, or fmt throws.
        const int shown = limit > 0 ? std::clamp(manager->MixingTime(), 0, limit) : 0;
        hint->setText(limit > 0 ? fmt::format(fmt::runtime(hudText("hud.merge.hint")), shown, limit)
                                : std::string());
    }
}

void HUDManager::showFullSlotIcon(bool shown) {
    if (engine::SceneObject* icon = fullSlotIcon.get()) icon->setActive(shown);
}

void HUDManager::showHand() {
    engine::SceneObject* pointer = hand.get();
    if (pointer == nullptr) return;
    // An earlier sweep is stopped first, or two endless tweens would move the same hand.
    engine::tween::manager().killTarget(*pointer);
    pointer->setActive(true);
    pointer->setLocalPosition(kHandFrom);
    // The hand crosses at an even speed in 1.5 seconds, jumps back and starts over without end,
    // until hideHand() kills the tween.
    engine::tween::moveTo(*pointer, kHandTo, kHandSeconds)
        .setEase(engine::Ease::Linear)
        .setLoops(-1, engine::LoopType::Restart);
}

void HUDManager::hideHand() {
    engine::SceneObject* pointer = hand.get();
    if (pointer == nullptr) return;
    engine::tween::manager().killTarget(*pointer);
    pointer->setActive(false);
}

void HUDManager::showBoxRewardADS() {
    // rewardBoxOffered_ stays true until an advertisement has been watched to the end, so repeated
    // calls in the meantime do not start the offer again.
    if (!boxRewardADS || rewardBoxOffered_) return;
    rewardBoxOffered_ = true;
    waitRewardBoxAd();
}

// Serves the first offer and also the return to waiting after an advertisement was skipped or went
// away. The earlier wait is stopped, so at most one is running. Of the two functions handed over,
// the first tells whether the offer still stands and the second brings the button back.
void HUDManager::waitRewardBoxAd() {
    stopRoutine(rewardBoxWait_);
    engine::Ref<HUDManager> self(this);
    rewardBoxWait_ = startRoutine(waitForRewardAd(
        kRewardBoxPlacement, [self] { return self && self->rewardBoxOffered_; },
        [self] {
            if (HUDManager* hud = self.get()) hud->showRewardBoxButton(true);
        }));
}

void HUDManager::showRewardBoxButton(bool shown) {
    engine::SceneObject* gift = btnRewardADS.get();
    if (gift == nullptr) return;
    ActiveObject(gift, kNotOffered, shown);
    // A gift on offer breathes, so the eye finds it among the buttons.
    engine::tween::manager().killTarget(*gift);
    // A killed tween leaves the gift at whatever size it had reached, perhaps 1.07, so the size is
    // put back before the gift is hidden or starts to breathe again.
    gift->setLocalScale({1.0f, 1.0f, 1.0f});
    if (!shown) return;
    // It grows from 1 to 1.1 in 0.6 seconds and shrinks back in the same time, over and over.
    engine::tween::scaleTo(*gift, 1.1f, 0.6)
        .setEase(engine::Ease::InOutSine)
        .setLoops(-1, engine::LoopType::Yoyo);
}

void HUDManager::openBoxRewardADS() {
    GameManager* manager = GameManager::Instance();
    if (!rewardBoxOffered_ || !boxRewardADS || manager == nullptr) return;
    // Off while the advertisement plays, so a second tap cannot play another.
    showRewardBoxButton(false);
    // The advertisement may have gone since the button appeared. The offer itself stands, and the
    // button returns when the new wait ends.
    if (!manager->isRewardADSReady(kRewardBoxPlacement)) {
        engine::log().debug("hud: the reward box's advertisement went; waiting for another");
        waitRewardBoxAd();
        return;
    }
    engine::Ref<HUDManager> self(this);
    manager->WatchRewardADS(kRewardBoxPlacement, [self](bool watched) {
        HUDManager* hud = self.get();
        if (hud == nullptr) return;
        if (!watched) {
            // Skipped: the gift stays on offer for an advertisement watched to the end.
            hud->waitRewardBoxAd();
            return;
        }
        // Clearing the flag ends this offer and lets showBoxRewardADS() start another one later.
        hud->rewardBoxOffered_ = false;
        showPanel(hud->boxRewardADS);
    });
}

// --- button handlers ---

void HUDManager::showBoxEvolution() {
    showPanel(boxEvolution);
    countScreenChange();
}

void HUDManager::showBoxSetting() {
    showPanel(boxSetting);
}

void HUDManager::showBoxMagicCaseContain() {
    showPanel(boxMagicCaseContain);
}

void HUDManager::showBoxVip() {
    showPanel(boxVip);
}

void HUDManager::showBoxWheel() {
    // The wheel deals its reels their symbols as it opens.
    if (BoxWheelFortune* wheel = BoxWheelFortune::InstanceRaw()) {
        wheel->show();
    } else {
        showPanel(boxWheel);
    }
}

void HUDManager::showBoxUpgrade() {
    // The upgrade dialog lists its rows when it is opened, not when its panel is shown.
    UIElement* panel = boxUpgrade.get();
    // The dialog is looked for on the panel's own object; if it is not there, the bare panel is
    // opened instead.
    BoxUpgrade* upgrades =
        panel != nullptr ? panel->gameObject().getComponent<BoxUpgrade>() : nullptr;
    if (upgrades != nullptr) {
        upgrades->show();
    } else {
        showPanel(boxUpgrade);
    }
    countScreenChange();
}

void HUDManager::showBoxMission() {
    showPanel(boxMission);
}

void HUDManager::showBoxCollectionCreature() {
    if (BoxCreatureCollection* album = BoxCreatureCollection::Instance()) album->show();
}

void HUDManager::showChooseZoneLayer() {
    if (ChooseZoneLayer* chooser = ChooseZoneLayer::Instance()) chooser->show();
}

void HUDManager::showBoxShopCreature() {
    if (BoxShopCreature* shop = BoxShopCreature::Instance()) shop->show();
    countScreenChange();
}

// Called when the evolution pack, the upgrades or the creature shop are asked for, whether or not
// a panel was there to open. The other handlers do not report to the advertisement trigger.
void HUDManager::countScreenChange() {
    if (GameManager* manager = GameManager::InstanceRaw()) manager->UpdateAdsTrigger();
}

// The shop's pages are numbered 0 for gold, 1 for crystals and 2 for boosters across these three
// methods, so the handler has to keep that order. Without a handler the shop panel opens with no
// page chosen.
void HUDManager::showBoxShopGold() {
    if (showShopPage) {
        showShopPage(0);
    } else {
        showPanel(boxShop);
    }
}

void HUDManager::showBoxShopCrystal() {
    if (showShopPage) {
        showShopPage(1);
    } else {
        showPanel(boxShop);
    }
}

void HUDManager::showBoxShopBooster() {
    if (showShopPage) {
        showShopPage(2);
    } else {
        showPanel(boxShop);
    }
}

void HUDManager::showBoxMoreGold() {
    if (boxMoreGold) {
        showPanel(boxMoreGold);
    } else {
        showBoxShopBooster();
    }
}

void HUDManager::SaveGame() {
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr) return;
    manager->SaveGame();
    engine::Label* note = savedNote.get();
    if (note == nullptr) return;
    engine::SceneObject& shown = note->gameObject();
    // The fade of an earlier save is stopped first, or its end would hide the note in the middle
    // of this showing. That fade may also have left the note transparent, which is why its alpha
    // is set back to 1.
    engine::tween::manager().killTarget(*note);
    shown.setActive(true);
    note->setAlpha(1.0f);
    engine::Ref<engine::SceneObject> noteObject(&shown);
    // The note stays full for 1 second, then fades in 0.6 seconds and is switched off.
    engine::tween::fadeTo(*note, 0.0f, 0.6).setDelay(1.0).onComplete([noteObject] {
        if (engine::SceneObject* gone = noteObject.get()) gone->setActive(false);
    });
}

// The numbers are one apart: hack1() calls the manager's hack(), and hack2() calls its hack1().
void HUDManager::hack1() {
    if (GameManager* manager = GameManager::Instance()) manager->hack();
}

void HUDManager::hack2() {
    if (GameManager* manager = GameManager::Instance()) manager->hack1();
}

// --- boost labels ---

void HUDManager::showRowOf(engine::Label* label, bool shown) {
    if (label == nullptr) return;
    engine::SceneObject* row = label->gameObject().parent();
    // A row already in the wanted state returns at once, so repeated calls do not lay out the grid
    // again. After a real change the grid above the row is laid out so that it closes or opens the
    // gap.
    if (row == nullptr || row->activeSelf() == shown) return;
    row->setActive(shown);
    relay(row->parent());
}

void HUDManager::showTimeXInCome(bool shown) {
    showRowOf(timeXInCome.get(), shown);
}

void HUDManager::setTimeXInCome(const std::string& text) {
    if (engine::Label* label = timeXInCome.get()) label->setText(text);
}

// Writes the text alone. Unlike the three timed labels, this one is shown and hidden by named
// reasons, through factorGoldToBuyActive().
void HUDManager::setFactorGoldToBuy(const std::string& text) {
    if (engine::Label* label = factorGoldToBuy.get()) label->setText(text);
}

void HUDManager::showTimeDisCountCreature(bool shown) {
    showRowOf(timeDisCountCreature.get(), shown);
}

void HUDManager::setTimeDisCountCreature(const std::string& text) {
    if (engine::Label* label = timeDisCountCreature.get()) label->setText(text);
}

void HUDManager::showTimeEggReduce(bool shown) {
    showRowOf(timeEggReduce.get(), shown);
}

void HUDManager::setTimeEggReduce(const std::string& text) {
    if (engine::Label* label = timeEggReduce.get()) label->setText(text);
}

void HUDManager::showBoxBank(const std::string& coins) {
    // With an offer handler set, the coins are handed to it and nothing is paid here, so that
    // handler alone answers for them.
    if (showBankOffer) {
        showBankOffer(coins);
        return;
    }
    // The bank has already been emptied for these coins: without a box to pay them they are
    // paid here, or they would be lost.
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr) return;
    if (BaseItemGameInstanced* coin = manager->Database().getItem("Coin")) {
        coin->addQuantity(coins, true);
    }
}

}  // namespace Mub
