/*
 * Lists the creatures the chosen zone sells and turns a press on a row into an egg on a page. A
 * press arrives as a std::any and passes placeableCreature() first; coins and crystals then go
 * through buy(), which takes the price, while an advertisement leads to claim() once it has been
 * watched. Both routes end in claim(), which places the egg and reloads the rows. `cacheWayBuy`
 * carries the payment way across these calls and must be set before claim(), which decides from it
 * whether the purchase is counted.
 */
#include "shops/BoxShopCreature.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "audio/SoundManager.hpp"
#include "core/GameManager.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/PackageCreatureObject.hpp"
#include "data/catalogue/ShopDatabase.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "economy/BigAmount.hpp"
#include "economy/MubUltis.hpp"
#include "economy/StringUtils.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/ScrollView.hpp"
#include "progression/HUDManager.hpp"
#include "shops/ShopText.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"

namespace Mub {

namespace {

// Points into `data` instead of copying, so the result lives no longer than that std::any. Gives
// null when it is empty or holds a type other than exactly ShopItemInfo.
const ShopItemInfo* offerIn(const std::any& data) {
    return std::any_cast<ShopItemInfo>(&data);
}

void showFullSlot() {
    if (HUDManager* hud = HUDManager::Instance()) hud->showBoxPageFull();
}

}  // namespace

void BoxShopCreature::onAwake() {
    if (templateItem.empty()) templateItem = kRowTemplate;
    bindActions();
}

void BoxShopCreature::bindActions() {
    // Runs from onAwake() and again on every reloadData(), so a filled list is left alone;
    // otherwise each reload would add three more actions. The position in the list is the payment
    // way: 0 coins, 1 crystals, 2 advertisement.
    if (!actionWithData.empty()) return;
    engine::Ref<BoxShopCreature> self(this);
    using Buy = void (BoxShopCreature::*)(const std::any&);
    for (Buy way :
         {&BoxShopCreature::buyWay1, &BoxShopCreature::buyWay2, &BoxShopCreature::buyWay3}) {
        KepaEngine::Tools::EventOnDataItem action;
        action.AddListener([self, way](const std::any& data) {
            // The link is tested at the press, so an action that outlives the dialog does nothing.
            if (self) (self.get()->*way)(data);
        });
        actionWithData.push_back(std::move(action));
    }
}

void BoxShopCreature::show() {
    if (engine::Label* ribbon = title.get()) ribbon->setText(shoptext::text("shop.title"));
    if (KepaEngine::Tools::UIElement* element = container.get()) {
        element->show();
    } else {
        gameObject().setActive(true);
    }
    // The rows are listed before the scroll position is chosen, because that depends on how many
    // are active: 5 rows open at the top, 6 at the end.
    reloadData();
    engine::ScrollView* scroll = _scrollView.get();
    if (scroll == nullptr) return;
    if (static_cast<int>(getActiveItems().size()) > kRowsOnScreen) {
        scroll->scrollToEnd();
    } else {
        scroll->resetPosition();
    }
}

void BoxShopCreature::reloadData() {
    if (templateItem.empty()) templateItem = kRowTemplate;
    bindActions();
    GameManager* game = GameManager::Instance();
    if (game == nullptr) {
        executeInfos({});
        return;
    }
    const std::string zone = game->ZoneChoosed();
    const ZoneObject* zoneObject = GameDatabase::Instance().getZone(zone);
    if (zoneObject == nullptr || zoneObject->shopCreature == nullptr) {
        engine::log().error("creature shop: zone {} has no creature shop", zone);
        executeInfos({});
        return;
    }

    GameDatabaseInstanced& database = game->Database();
    std::vector<const CreatureItem*> offered = database.getAllCreatureInfoInZone(zone, false);
    // The best kinds reached are not for sale: walking down from the top, every kind is taken
    // off until four unlocked ones are gone. The first kind always stays.
    int unlockedRemoved = 0;
    // Each pass erases the current last entry, locked or not, and `i-- > 1` ends the walk before
    // index 0. With ten kinds of which 0 to 6 are unlocked, 9, 8 and 7 go uncounted, then 6, 5, 4
    // and 3 make four, which leaves 0 to 2. With fewer than four unlocked kinds above the first,
    // just the first is left.
    for (std::size_t i = offered.size(); i-- > 1;) {
        const CreatureInfoSaved* info = database.getCreatureInfo(offered[i]->itemID);
        offered.erase(offered.begin() + static_cast<std::ptrdiff_t>(i));
        if (info != nullptr && info->IsUnLock() && ++unlockedRemoved == kHiddenUnlocked) break;
    }

    std::vector<ShopItemInfo> rows;
    for (const CreatureItem* creature : offered) {
        // A creature the zone's shop has no row for is left out with a warning; the others are
        // still listed.
        if (const ShopItemInfo* row = zoneObject->shopCreature->getInfoItem(creature->itemID)) {
            rows.push_back(*row);
        } else {
            engine::log().warn("creature shop of {} has no row for {}", zone, creature->itemID);
        }
    }
    // Every refresh hands the rows the box's actions again; without this each purchase would
    // leave another copy of them on every row.
    for (const engine::Ref<ItemShopUI>& item : items) {
        if (ItemShopUI* entry = item.get()) entry->_onData.clear();
    }
    executeInfos(rows);

    const std::vector<ItemShopUI*> active = getActiveItems();
    const bool adsReady = !active.empty() && game->isRewardADSReady("");
    // Every active row is told, not just the last, so a button shown by an earlier listing goes
    // away from a row that is no longer last.
    for (std::size_t i = 0; i < active.size(); ++i)
        active[i]->showBtnAds(adsReady && i + 1 == active.size());
}

// The page belongs to the saved world; callers borrow the pointer. It is null when the creature
// has no parent map, or when the zone or the page is not found there.
MapInstanceSaved* BoxShopCreature::pageOf(const CreatureItem& creature) const {
    GameManager* game = GameManager::Instance();
    if (game == nullptr || creature.parentMap == nullptr) return nullptr;
    const ZoneInstanceSaved* zone = game->Database().worldData.getZone(game->ZoneChoosed());
    return zone != nullptr ? zone->getMap(creature.parentMap->itemID) : nullptr;
}

bool BoxShopCreature::isFull(const MapInstanceSaved& page) const {
    GameManager* game = GameManager::Instance();
    if (game == nullptr) return true;
    const auto standing =
        game->Database().getAllCreatureInstanceInAdress(game->ZoneChoosed(), page.id);
    // The limit itself still passes: with 15 standing one more may be bought, which makes 16, and
    // the next purchase is refused. Without a game manager a page counts as full, so nothing is
    // sold.
    return static_cast<int>(standing.size()) > kPageLimit;
}

const CreatureItem* BoxShopCreature::placeableCreature(const std::any& data,
                                                       const ShopItemInfo*& offer) {
    // Set before the checks, so `offer` is never null when a creature is returned. It points into
    // `data` and must not be kept beyond it.
    offer = offerIn(data);
    if (offer == nullptr) {
        engine::log().error("creature shop: a purchase came without its offer");
        return nullptr;
    }
    const auto* creature = dynamic_cast<const CreatureItem*>(offer->itemSell);
    if (creature == nullptr) {
        engine::log().error("creature shop: the offer sells no creature");
        return nullptr;
    }
    GameManager* game = GameManager::Instance();
    if (game == nullptr) return nullptr;
    MapInstanceSaved* page = pageOf(*creature);
    const ZoneObject* zone = GameDatabase::Instance().getZone(game->ZoneChoosed());
    const PackageInZone* egg = zone != nullptr ? zone->getPackage("Default") : nullptr;
    // Refused before anything is paid: a purchase that could not be placed would take the
    // player's coins for nothing.
    if (page == nullptr || egg == nullptr || egg->package == nullptr) {
        engine::log().error("creature shop: {} has no page or egg in {}", creature->itemID,
                            game->ZoneChoosed());
        return nullptr;
    }
    if (isFull(*page)) {
        showFullSlot();
        return nullptr;
    }
    return creature;
}

void BoxShopCreature::buyWay1(const std::any& data) {
    const ShopItemInfo* offer = nullptr;
    if (placeableCreature(data, offer) == nullptr) return;
    // Set before buy(), which runs on to claim() within the same call and is counted under this
    // way.
    cacheWayBuy = 0;
    buy(*offer, 0);
}

void BoxShopCreature::buyWay2(const std::any& data) {
    const ShopItemInfo* offer = nullptr;
    if (placeableCreature(data, offer) == nullptr) return;
    cacheWayBuy = 1;
    buy(*offer, 1);
}

void BoxShopCreature::buyWay3(const std::any& data) {
    const ShopItemInfo* offer = nullptr;
    if (placeableCreature(data, offer) == nullptr) return;
    cacheWayBuy = 2;
    GameManager* game = GameManager::Instance();
    if (game == nullptr || !game->isRewardADSReady(kAdsPlacement)) return;
    engine::Ref<BoxShopCreature> self(this);
    // The advertisement may end after this call has returned and `data` is gone, so the callback
    // carries its own copy of the offer.
    ShopItemInfo bought = *offer;
    game->WatchRewardADS(kAdsPlacement, [self, bought](bool completed) {
        if (!completed || !self) return;
        // A coin or crystal purchase made while the advertisement played must not make
        // this one counted.
        self->cacheWayBuy = 2;
        self->claim(bought);
    });
}

std::string BoxShopCreature::calculateCreaturePrice(int indexWay, int numberBought,
                                                    const CreatureItem* creature) {
    if (creature == nullptr) return "0";
    std::string zone = "Zone1";
    float discount = 0.0f;
    if (GameManager* game = GameManager::Instance()) {
        zone = game->ZoneChoosed();
        discount = game->getPercentDiscount().value;
    }
    // The incomes come as text and are converted before the price rule sees them. If the catalogue
    // has no "Mub1", `first` keeps its default value and is passed on as it is.
    const BigAmount own = KepaEngine::Tools::StringUtils::toBigInt(creature->getGoldAFK(zone));
    BigAmount first;
    if (const CreatureItem* root = GameDatabase::Instance().getCreature("Mub1")) {
        first = KepaEngine::Tools::StringUtils::toBigInt(root->getGoldAFK(zone));
    }
    return MubUltis::creaturePrice(indexWay, numberBought, creature->RankChild, zone, own, first,
                                   discount)
        .toString();
}

void BoxShopCreature::buy(const ShopItemInfo& data, int index) {
    GameManager* game = GameManager::Instance();
    const auto* creature = dynamic_cast<const CreatureItem*>(data.itemSell);
    // An advertisement has no price, so an index other than 0 or 1 is dropped. The page is not
    // checked before paying here: a caller must have passed placeableCreature() first, as
    // buyWay1() and buyWay2() do.
    if (game == nullptr || creature == nullptr || index < 0 || index > 1) return;
    const std::string zone = game->ZoneChoosed();
    GameDatabaseInstanced& database = game->Database();

    int numberBought = 0;
    if (const CreatureInfoSaved* info = database.getCreatureInfo(creature->itemID)) {
        // Looked up with find(), so asking for a price adds no entry to the record; a zone without
        // one counts as 0 bought.
        if (auto it = info->boughtNumberVariants.find(zone); it != info->boughtNumberVariants.end())
            numberBought = it->second[static_cast<std::size_t>(index)];
    }
    const BigAmount price = KepaEngine::Tools::StringUtils::toBigInt(
        calculateCreaturePrice(index, numberBought, creature));

    const std::vector<PaymentWay> ways = data.getCurrentPrice();
    if (static_cast<std::size_t>(index) >= ways.size()) {
        engine::log().error("creature shop: {} has no payment way {}", creature->itemID, index);
        return;
    }
    const PaymentWay& way = ways[static_cast<std::size_t>(index)];
    std::vector<BaseItemGameInstanced*> wallets;
    // Every wallet is checked before one is charged, so a shortage in a second currency leaves the
    // first untouched. The payment way names just the currencies; the amount is the price computed
    // above, taken in full from each. With a price of 100 and two currencies, 100 leaves each
    // wallet.
    for (const ItemWithQuantity& line : way.exchangeItems) {
        BaseItemGameInstanced* owned =
            line.item != nullptr ? database.getItem(line.item->itemID) : nullptr;
        if (owned == nullptr || owned->QuantityBig() < price) {
            if (HUDManager* hud = HUDManager::Instance()) hud->showBoxNotEnough(line.item);
            return;
        }
        wallets.push_back(owned);
    }
    for (BaseItemGameInstanced* owned : wallets)
        owned->addQuantity(-price, true);
    claim(data);
}

void BoxShopCreature::claim(const ShopItemInfo& data) {
    if (auto* sound = KepaEngine::Audio::SoundManager::Instance()) {
        sound->PlaySound("ShopBuy");
        sound->vib();
    }
    GameManager* game = GameManager::Instance();
    const auto* creature = dynamic_cast<const CreatureItem*>(data.itemSell);
    if (game == nullptr || creature == nullptr) return;
    const std::string zone = game->ZoneChoosed();
    const ZoneObject* zoneObject = GameDatabase::Instance().getZone(zone);
    const PackageInZone* egg = zoneObject != nullptr ? zoneObject->getPackage("Default") : nullptr;
    MapInstanceSaved* page = pageOf(*creature);
    if (egg == nullptr || egg->package == nullptr || page == nullptr) {
        engine::log().error("creature shop: {} cannot be placed in {}", creature->itemID, zone);
        return;
    }

    const int id = game->GenerateID();
    // The egg is built before the page is checked again, but the unique_ptr owns it, so the early
    // return below frees it.
    auto record = std::make_unique<PackageCreatureInstanceSaved>(
        std::to_string(id), egg->package->itemID, creature->itemID);
    record->mapParent = page;
    // Checked again: after an advertisement the page may have filled while it played.
    if (isFull(*page)) {
        showFullSlot();
        return;
    }

    GameDatabaseInstanced& database = game->Database();
    // The way is used as an index, so 2 (an advertisement) must not get past this test. With 3
    // coin purchases in the zone the entry becomes 4, and the next coin price is worked out from
    // 4.
    if (cacheWayBuy == 0 || cacheWayBuy == 1) {
        if (CreatureInfoSaved* info = database.getCreatureInfo(creature->itemID)) {
            info->BoughtNumberVariant()[zone][static_cast<std::size_t>(cacheWayBuy)] += 1;
            GameManager::markDirty(GameManager::kCreatureInfoFile);
        }
    }
    // Hands on the number after the one used: an egg with id 41 passes 42. This comes after the
    // full-page check, so a refusal there uses up no id.
    game->GenerateID(id + 1);
    // The database takes over the egg here, so `record` must not be used afterwards.
    if (database.placeCreature(std::move(record), zone) == nullptr) {
        engine::log().error("creature shop: {} found no page in {}", creature->itemID, zone);
        return;
    }
    // Kept as the last step: the reload hands the rows new offers, and neither claim() nor its
    // callers in this class read `data` after it.
    reloadData();
}

namespace {

constexpr engine::Vec2 kFrameSize{1000.0f, 1640.0f};
// The list's window inside the card, below the ribbon title.
constexpr engine::Vec2 kWindowSize{940.0f, 1470.0f};
constexpr float kWindowY = -40.0f;
// Five rows take 1275 of the window's 1470 units and six would need 1530, which is why
// kRowsOnScreen is 5. Change the pitch, the window height and that constant together.
constexpr float kRowPitch = 255.0f;

}  // namespace

BoxShopCreature* buildBoxShopCreature(engine::SceneObject& ui) {
    engine::Templates& templates = ui.engine().templates();
    // A second dialog built with the same engine finds the template already there and reuses it.
    if (!templates.has(BoxShopCreature::kRowTemplate)) {
        templates.add(BoxShopCreature::kRowTemplate,
                      [](engine::SceneObject& row) { buildItemShopUI(row); });
    }

    kit::DialogFrame frame =
        kit::buildDialogFrame(ui, "BoxShopCreature", 60, kFrameSize, shoptext::text("shop.title"));
    auto* box = frame.root->addComponent<BoxShopCreature>();
    box->container = frame.element;
    box->title = frame.title;
    box->templateItem = BoxShopCreature::kRowTemplate;

    // The list's panel depth, 61, is one above the dialog's 60; move the two together.
    const kit::ScrollList list =
        kit::addScrollList(*frame.frame, {0.0f, kWindowY}, kWindowSize, kRowPitch, 61);
    box->_scrollView = list.scroll;
    box->AttachMent(list.rows);
    return box;
}

}  // namespace Mub
