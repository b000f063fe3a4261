// The shop framework on a running game with real saves: how a layer finds and lists its shop,
// what its rows show in every payment way, and what buying with the first payment way takes
// and gives. The catalogue is the shipped one with a few test shops added.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/l10n/Localization.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/services/HouseAdPlayer.hpp"
#include "engine/services/TestStore.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/UiSystem.hpp"
#include "shops/BaseLayerShop.hpp"
#include "shops/SimpleItemShop.hpp"
#include "support/RunningGame.hpp"
#include "support/TempDir.hpp"

namespace {

using Mub::ShopItemInfo;
using Mub::SimpleItemShop;
using nlohmann::json;

// Builds a private copy of the catalogue with extra items and shops, starts a game on it and
// checks what a layer's rows show and what a purchase takes and gives. The small JSON helpers
// nest: lines form a payment way, ways form a row, and rows form a shop. The catalogue must be
// written before the game starts, which the order of the fixture's base classes ensures. A test
// then sets the layer's shop and discount, activates it, runs frames so that it lists, and buys
// through the returned rows. Item amounts live in the running game and carry over between the
// cases of a test.
json way(int group, std::vector<json> lines) {
    return {{"groupID", group}, {"exchangeItems", lines}};
}
// The quantity is text, so it can carry a suffix as in "1.5K". The payment type is written only
// when it differs from "Normal", which leaves the catalogue's default in force.
json line(const char* item, const char* quantity, const char* type = "Normal") {
    json out = {{"item", item}, {"quantity", quantity}};
    if (std::string(type) != "Normal") out["typePayment"] = type;
    return out;
}
// Several entries in `ways` are alternatives to choose from, whereas several lines inside one way
// must all be paid together.
json row(const char* item, std::vector<json> ways) {
    return {{"itemSell", item}, {"typeIncrease", "CountBoughtItem"}, {"paymentWays", ways}};
}

// The shipped catalogue in a folder of its own, with the test items and shops added.
struct TestCatalogue {
    TestCatalogue() {
        namespace fs = std::filesystem;
        const fs::path from = fs::path(MUB_SOURCE_DIR) / "content" / "catalogue";
        // The tests work on a copy, so the additions below never reach the catalogue in the source
        // tree.
        fs::copy(from, catalogueDir.path(), fs::copy_options::recursive);
        json items = read("items.json");
        // The limit of 2 is what the sold-out test counts against; TestTrinket below has no limit
        // and can be bought without end.
        items["items"].push_back({{"itemID", "TestCharm"},
                                  {"displayNameItem", {{"normalString", "Charm"}}},
                                  {"attribute", {"Limit"}},
                                  {"limitInInventory", 2}});
        items["items"].push_back(
            {{"itemID", "TestTrinket"}, {"displayNameItem", {{"normalString", "Trinket"}}}});
        write("items.json", items);

        json shops = read("shops.json");
        auto add = [&](const char* name, std::vector<json> rows) {
            shops["shops"].push_back({{"nameShop", name}, {"items", rows}});
        };
        add("TestPrices", {row("TestCharm", {way(0, {line("Coin", "150")})}),
                           row("TestTrinket", {way(0, {line("Coin", "15")})})});
        // One way with two lines: 100 coins and 50 crystals are due together.
        add("TestTwoCurrencies",
            {row("TestTrinket", {way(0, {line("Coin", "100"), line("Crystal", "50")})})});
        // The three rows use group numbers 0 to 2, 2 alone and 3 alone. The tests still find the
        // only way of the last two rows in slot 0, so slots are filled in the order of the ways
        // and not by group number.
        add("TestWays",
            {row("TestTrinket", {way(0, {line("Coin", "1.5K")}), way(1, {line("Crystal", "25")}),
                                 way(2, {line("TestTrinket", "0.99", "IAP")})}),
             row("CrystalPackSmall", {way(2, {line("Crystal", "0.99", "IAP")})}),
             row("TestCharm", {way(3, {line("Coin", "0", "WATCH_ADS")})})});
        // The plain shop and its Zone1 variant list different rows, so the listing itself reveals
        // which of the two was chosen.
        add("TestZoned", {row("TestTrinket", {way(0, {line("Coin", "1")})})});
        add("TestZonedZone1", {row("TestCharm", {way(0, {line("Coin", "1")})}),
                               row("TestTrinket", {way(0, {line("Coin", "2")})})});
        json hidden = row("TestCharm", {way(0, {line("Coin", "1")})});
        hidden["isVisibleItem"] = false;
        add("TestHidden", {hidden, row("TestTrinket", {way(0, {line("Coin", "1")})})});
        write("shops.json", shops);
    }
    // A missing or broken file makes the parser throw, which ends the setup instead of going on
    // with an empty catalogue.
    json read(const char* name) {
        std::ifstream in(catalogueDir.path() / name);
        return json::parse(in);
    }
    void write(const char* name, const json& value) {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the game reads it.
        std::ofstream(catalogueDir.path() / name) << value.dump(1);
    }
    mubtest::TempDir catalogueDir;
};

// A layer whose discount the test sets.
class TestLayer : public Mub::BaseLayerShop<SimpleItemShop> {
  public:
    float discount = 0.0f;
    // The same discount applies to every row and way. It is the fraction taken off, so 0.2 leaves
    // 80 % of the price.
    float getDiscountForItem(const ShopItemInfo&, int, int) override { return discount; }
};

// The name ties the layer's templateItem to the builder registered under it; both must use the
// same text.
constexpr const char* kRowTemplate = "TestShopRow";

// A row with three price slots, each a label and a currency picture.
void buildRow(engine::SceneObject& object) {
    auto* entry = object.addComponent<SimpleItemShop>();
    engine::SceneObject* name = object.createChild("Name");
    entry->nameItem = name->addComponent<engine::Label>();
    // Three slots are enough for the longest row of the test shops, the one with three ways of
    // paying.
    for (int k = 0; k < 3; ++k) {
        engine::SceneObject* slot = object.createChild("Way" + std::to_string(k));
        Mub::PaymentUI ui;
        ui.container = slot;
        engine::SceneObject* price = slot->createChild("Price");
        ui.price = price->addComponent<engine::Label>();
        engine::SceneObject* icon = slot->createChild("Icon");
        auto* picture = icon->addComponent<engine::Sprite>();
        picture->setSize({64, 64});
        ui.icon = picture;
        // The price stands at x = 30 beside a currency picture and moves to 0 when the way has
        // none.
        ui.priceXWithIcon = 30.0f;
        entry->exchanges.push_back(ui);
    }
    engine::SceneObject* soldOut = object.createChild("SoldOut");
    soldOut->setActive(false);
    entry->soldOut = soldOut;
}

// TestCatalogue comes first among the bases, so its folder is filled before RunningGame is
// constructed from it and is removed only after the game has been destroyed.
class ShopFrameworkTest : private TestCatalogue, public mubtest::RunningGame {
  protected:
    ShopFrameworkTest() : RunningGame(TestCatalogue::catalogueDir.path()) {
        auto& strings = engine().extension<engine::Localization>();
        strings.setStringsDir(std::filesystem::path(MUB_SOURCE_DIR) / "content" / "strings");
        strings.setLanguage("en");
        engine::UiSystem::of(engine());
        engine().templates().add(kRowTemplate, buildRow);
        engine::SceneObject* ui = engine().activeScene().createObject("UI");
        ui->addComponent<engine::Panel>()->setDepth(0);
        engine::SceneObject* holder = ui->createChild("Layer");
        // The layer stays inactive until open() has given it a shop name, so it does not list with
        // an empty one.
        holder->setActive(false);
        layer = holder->addComponent<TestLayer>();
        layer->templateItem = kRowTemplate;
        for (int i = 0; i < 600 && !Mub::GameManager::readyForThisState("Main"); ++i)
            frame();
        EXPECT_TRUE(Mub::GameManager::readyForThisState("Main"));
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }

    // Lists the shop `name` (as the layer does once the game is ready) and returns its rows.
    std::vector<SimpleItemShop*> open(const std::string& name) {
        // The name must be set before the activation that makes the layer list. A test that opens
        // several shops deactivates the layer first, so that the next activation lists anew.
        layer->nameShop = name;
        layer->gameObject().setActive(true);
        frames(2);
        return layer->getActiveItems();
    }
    // `way` is the position of the slot in the row, not the groupID from the catalogue.
    std::string priceOf(SimpleItemShop& entry, int way) {
        return entry.exchanges[static_cast<std::size_t>(way)].price->text();
    }
    bool slotShown(SimpleItemShop& entry, int way) {
        return entry.exchanges[static_cast<std::size_t>(way)].container->activeSelf();
    }
    // Takes away everything held before adding, so the amount is exact whatever earlier cases left
    // behind.
    void setOwned(const std::string& id, const std::string& amount) {
        Mub::BaseItemGameInstanced& owned = record(id);
        owned.addQuantity(-owned.QuantityBig(), false);
        owned.addQuantity(amount, false);
    }
    // Pays with the first way. A price in currency is settled within the call, while store
    // purchases and advertisements need a few frames before their result can be checked.
    void buy(SimpleItemShop& entry) { entry.onExecute(0); }

    TestLayer* layer = nullptr;
};

TEST_F(ShopFrameworkTest, ADiscountShowsAndTakesTheLoweredPrice) {
    struct Case {
        const char* name;
        int row;
        float discount;
        const char* shown;
        const char* left;  // coins left of 1000
    };
    // A fifth off 150 is 120, which leaves 880 of 1000. For the last case 15 * 0.7 = 10.5 is cut
    // to 10, which leaves 990. The first two cases each buy a TestCharm and so reach its limit of
    // 2; another case on row 0 would have to reset that amount first.
    const Case cases[] = {
        {"no discount", 0, 0.0f, "150", "850"},
        {"a fifth off 150", 0, 0.2f, "120", "880"},
        {"0.3 off 15 keeps 70 %: 10.5, truncated", 1, 0.3f, "10", "990"},
    };
    for (const Case& c : cases) {
        // The layer is closed before the discount changes, so the rows opened next are filled with
        // the new value.
        layer->gameObject().setActive(false);
        layer->discount = c.discount;
        std::vector<SimpleItemShop*> rows = open("TestPrices");
        ASSERT_EQ(rows.size(), 2u) << c.name;
        setOwned("Coin", "1000");
        EXPECT_EQ(priceOf(*rows[static_cast<std::size_t>(c.row)], 0), c.shown) << c.name;
        buy(*rows[static_cast<std::size_t>(c.row)]);
        EXPECT_EQ(owned("Coin"), c.left) << c.name;
    }
}

TEST_F(ShopFrameworkTest, ADiscountedPriceIsAffordableWithWhatItShows) {
    layer->discount = 0.2f;
    std::vector<SimpleItemShop*> rows = open("TestPrices");
    // 130 coins lie between the lowered price of 120 and the full price of 150, so the purchase
    // succeeds only if the check for enough coins uses the lowered price too.
    setOwned("Coin", "130");
    setOwned("TestCharm", "0");
    buy(*rows[0]);
    EXPECT_EQ(owned("Coin"), "10");
    EXPECT_EQ(owned("TestCharm"), "1");
}

TEST_F(ShopFrameworkTest, AWayOfTwoCurrenciesTakesNothingWhenEitherIsShort) {
    std::vector<SimpleItemShop*> rows = open("TestTwoCurrencies");
    ASSERT_EQ(rows.size(), 1u);
    setOwned("TestTrinket", "0");
    setOwned("Coin", "500");
    // The coins suffice but the crystals do not, which would expose a purchase that takes the
    // first currency before checking the second.
    setOwned("Crystal", "20");
    buy(*rows[0]);
    EXPECT_EQ(owned("Coin"), "500");
    EXPECT_EQ(owned("Crystal"), "20");
    EXPECT_EQ(owned("TestTrinket"), "0");

    // The reverse case: one coin is missing while the crystals match exactly.
    setOwned("Coin", "99");
    setOwned("Crystal", "50");
    buy(*rows[0]);
    EXPECT_EQ(owned("Coin"), "99");
    EXPECT_EQ(owned("Crystal"), "50");
    EXPECT_EQ(owned("TestTrinket"), "0");

    // Holding exactly the price is enough, and both amounts end at zero.
    setOwned("Coin", "100");
    buy(*rows[0]);
    EXPECT_EQ(owned("Coin"), "0");
    EXPECT_EQ(owned("Crystal"), "0");
    EXPECT_EQ(owned("TestTrinket"), "1");
}

TEST_F(ShopFrameworkTest, RowsShowEveryWayOfPaying) {
    engine::TestStore& store = engine::TestStore::of(engine());
    // The store lists the product under the item's ID in lower case, and TestTrinket is left out
    // on purpose to reach the fallback text.
    store.setProducts(
        {{"crystalpacksmall", engine::ProductKind::Consumable, "Handful", "US$ 1.09"}});
    std::vector<SimpleItemShop*> rows = open("TestWays");
    ASSERT_EQ(rows.size(), 3u);
    SimpleItemShop& three = *rows[0];
    EXPECT_EQ(priceOf(three, 0), "1.5K");
    EXPECT_EQ(three.exchanges[0].icon->spriteName(), "Icons/Coin");
    EXPECT_EQ(priceOf(three, 1), "25");
    EXPECT_EQ(three.exchanges[1].icon->spriteName(), "Icons/Crystal");
    // A product the store does not list shows its catalogue amount; no currency picture.
    EXPECT_EQ(priceOf(three, 2), "0.99$");
    EXPECT_FALSE(three.exchanges[2].icon->gameObject().activeSelf());
    EXPECT_EQ(three.exchanges[2].price->gameObject().localPosition().x, 0.0f);
    EXPECT_EQ(three.exchanges[0].price->gameObject().localPosition().x, 30.0f);
    // The store's own price text wins.
    EXPECT_EQ(priceOf(*rows[1], 0), "US$ 1.09");
    // The row has a single way, so its remaining slots are hidden instead of showing empty prices.
    EXPECT_FALSE(slotShown(*rows[1], 1));
    // A way paid by advertisement shows the English word for watching and not its catalogue
    // quantity of 0.
    EXPECT_EQ(priceOf(*rows[2], 0), "Watch");
}

TEST_F(ShopFrameworkTest, ARowHeldUpToItsLimitCannotBeBought) {
    struct Case {
        const char* owned;
        bool sellable;
    };
    // With a limit of 2, holding 1 still sells, 2 is sold out, and so is 3, an amount already
    // beyond the limit.
    for (const Case& c : {Case{"1", true}, Case{"2", false}, Case{"3", false}}) {
        // The amount is set before the layer lists, because the rows are checked right after
        // opening and without a purchase.
        setOwned("TestCharm", c.owned);
        layer->gameObject().setActive(false);
        std::vector<SimpleItemShop*> rows = open("TestPrices");
        EXPECT_EQ(slotShown(*rows[0], 0), c.sellable) << c.owned;
        EXPECT_EQ(rows[0]->soldOut->activeSelf(), !c.sellable) << c.owned;
        // The unlimited row beside it always sells.
        EXPECT_TRUE(slotShown(*rows[1], 0)) << c.owned;
    }
}

TEST_F(ShopFrameworkTest, ALayerListsItsZonesShopAndOnlyVisibleRows) {
    struct Case {
        const char* shop;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        // "TestZonedZone1" stands before "TestZoned" in the first zone.
        {"TestZoned", {"TestCharm", "TestTrinket"}},
        {"TestHidden", {"TestTrinket"}},
        {"NoSuchShop", {}},
    };
    // The cases share one layer, so the unknown shop at the end also proves that rows of the shop
    // before it do not linger.
    for (const Case& c : cases) {
        layer->gameObject().setActive(false);
        std::vector<std::string> listed;
        for (SimpleItemShop* entry : open(c.shop))
            listed.push_back(entry->_info.itemSell->itemID);
        // The comparison covers the order of the rows as well as their number.
        EXPECT_EQ(listed, c.rows) << c.shop;
    }
}

TEST_F(ShopFrameworkTest, AStorePurchaseGivesOnlyWhenTheStoreConfirms) {
    engine::TestStore& store = engine::TestStore::of(engine());
    store.setProducts({{"crystalpacksmall", engine::ProductKind::Consumable, "Handful", "$0.99"}});
    std::vector<SimpleItemShop*> rows = open("TestWays");
    setOwned("Crystal", "0");
    store.planNext(false);
    buy(*rows[1]);
    // The frames give the refusal time to arrive, so a pack handed over late would be noticed.
    frames(3);
    EXPECT_EQ(owned("Crystal"), "0");
    store.planNext(true);
    buy(*rows[1]);
    frames(3);
    EXPECT_EQ(owned("Crystal"), "60");
}

TEST_F(ShopFrameworkTest, ASingleShopButtonLoadsItsOwnOfferAndBuysItInEveryWay) {
    engine::HouseAdPlayer& ads = engine::HouseAdPlayer::of(engine());
    engine::SceneObject* holder = engine().activeScene().createObject("Single");
    // The button reads nameShop and itemName when it becomes active, so it is kept inactive until
    // they are set.
    holder->setActive(false);
    buildRow(*holder);
    auto* button = holder->getComponent<SimpleItemShop>();
    button->independence = true;
    button->nameShop = "TestWays";
    button->itemName = "TestCharm";
    holder->setActive(true);
    frames(2);
    ASSERT_NE(button->_info.itemSell, nullptr);
    EXPECT_EQ(button->_info.itemSell->itemID, "TestCharm");
    EXPECT_EQ(priceOf(*button, 0), "Watch");

    // Watched to the end it gives one; skipped it gives nothing.
    setOwned("TestCharm", "0");
    ads.setLoaded(true);
    ads.planNext(false);
    button->buySelfWayOne();
    frames(5);
    EXPECT_EQ(owned("TestCharm"), "0");
    ads.setLoaded(true);
    ads.planNext(true);
    button->buySelfWayOne();
    frames(5);
    EXPECT_EQ(owned("TestCharm"), "1");

    // A button whose offer is missing keeps what it showed.
    holder->setActive(false);
    // Deactivating and activating again makes the button look up the changed item name; the failed
    // lookup must leave the earlier offer in place.
    button->itemName = "NoSuchItem";
    holder->setActive(true);
    frames(2);
    EXPECT_EQ(button->_info.itemSell->itemID, "TestCharm");

    // Paid in currency, without the layers' discount.
    holder->setActive(false);
    button->nameShop = "TestTwoCurrencies";
    button->itemName = "TestTrinket";
    holder->setActive(true);
    frames(2);
    setOwned("TestTrinket", "0");
    setOwned("Coin", "100");
    // One crystal short of 50: the coins must stay although they would suffice, and the purchase
    // goes through once the last crystal is there.
    setOwned("Crystal", "49");
    button->buySelfWayOne();
    EXPECT_EQ(owned("Coin"), "100");
    EXPECT_EQ(owned("TestTrinket"), "0");
    setOwned("Crystal", "50");
    button->buySelfWayOne();
    EXPECT_EQ(owned("Coin"), "0");
    EXPECT_EQ(owned("Crystal"), "0");
    EXPECT_EQ(owned("TestTrinket"), "1");
}

}  // namespace
