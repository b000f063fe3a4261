// Behaviour of catalogue entries: the evolution tree walks, the catalogue's initialisation and
// lookups, pictures by state, shop offers and their price levels, and the item packages.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/catalogue/CatalogueServices.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/ItemPackage.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/ShopDatabase.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "economy/BigAmount.hpp"
#include "engine/assets/Asset.hpp"

namespace Mub {
namespace {

// Puts the catalogue hooks back as they were when the test ends.
class ServicesTest : public ::testing::Test {
  protected:
    // The hooks are global and shared by the whole test binary. The constructor copies them first
    // and then clears them, so each test on this fixture starts with no hook installed and sets
    // just those it needs.
    ServicesTest() : saved_(catalogueServices()) { catalogueServices() = CatalogueServices{}; }
    // Restoring matters because the tests install lambdas that capture their own locals by
    // reference; a hook left in place would refer to variables that no longer exist. The saved
    // copy is still alive while this body runs.
    ~ServicesTest() override { catalogueServices() = saved_; }

    // Returns the live global by reference, so a hook assigned through it takes effect at once for
    // the catalogue code.
    CatalogueServices& services() { return catalogueServices(); }

  private:
    CatalogueServices saved_;
};

// A small hand-made catalogue: builds kinds, maps and links them like the loader does.
class SmallCatalogue {
  public:
    // Children are passed as ready pointers, so a tree has to be built from its final kinds
    // upwards. Just the downward links are stored here; a test that needs parents, ranks or the
    // owning map calls db.onInit() afterwards.
    CreatureItem* kind(const std::string& id, std::vector<const CreatureItem*> children = {}) {
        // The database takes ownership, and the raw pointer stays usable for as long as this
        // helper's db lives.
        auto* creature = db.adopt(std::make_unique<CreatureItem>());
        creature->itemID = id;
        creature->creatureChilds = std::move(children);
        db.CreatureCollection.push_back(creature);
        // Listed a second time because getItemInventory() looks an entry up by id among the
        // inventory items, apart from the list of kinds.
        db.ItemInventoryCollection.push_back(creature);
        return creature;
    }
    // Makes a straight chain "prefix<first>".."prefix<last>", returns it from the top down.
    std::vector<CreatureItem*> chain(int first, int last, std::vector<const CreatureItem*> top) {
        std::vector<CreatureItem*> made;
        std::vector<const CreatureItem*> next = std::move(top);
        // Counts down because a kind needs its child to exist already. chain(1, 6, {}) makes Mub6
        // without children, then Mub5 holding Mub6, and so on to Mub1, so made[0] is Mub6 and
        // made[5] is Mub1.
        for (int n = last; n >= first; --n) {
            CreatureItem* creature = kind("Mub" + std::to_string(n), next);
            // From here on the kind just made is the sole child of the next one; the kinds passed
            // as top hang below the last number alone.
            next = {creature};
            made.push_back(creature);
        }
        return made;
    }
    // Stores the page's list of kinds but no link from a kind back to its page; parentMap is
    // checked only after onInit().
    MapObject* map(const std::string& id, std::vector<const CreatureItem*> kinds) {
        auto* page = db.adopt(std::make_unique<MapObject>());
        page->itemID = id;
        page->childCreatures = std::move(kinds);
        db.MapCollection.push_back(page);
        return page;
    }

    // Owns every entry made above. Tests keep raw pointers into it, so the helper must outlive
    // their use.
    GameDatabase db;
};

TEST(CreatureTreeTest, WalksTheTreeDepthFirstInPreOrder) {
    SmallCatalogue catalogue;
    // Mub1 -> Mub2 -> {Mub3 -> Mub4, Mub5 -> {Mub6, Mub7}}
    CreatureItem* six = catalogue.kind("Mub6");
    CreatureItem* seven = catalogue.kind("Mub7");
    CreatureItem* five = catalogue.kind("Mub5", {six, seven});
    CreatureItem* four = catalogue.kind("Mub4");
    CreatureItem* three = catalogue.kind("Mub3", {four});
    CreatureItem* two = catalogue.kind("Mub2", {three, five});
    CreatureItem* one = catalogue.kind("Mub1", {two});
    catalogue.map("Map1_1", {one, two, three, four, five, six, seven});
    // Must come after the whole tree and its page are in place: the parents, ranks and parentMap
    // checked below were not set by the builders.
    catalogue.db.onInit();

    // Puts a space after every id, the last one included, which is why the expected texts end in a
    // space and an empty list gives "".
    auto ids = [](const std::vector<const CreatureItem*>& list) {
        std::string text;
        for (const CreatureItem* creature : list)
            text += creature->itemID + " ";
        return text;
    };
    struct Case {
        const CreatureItem* from;
        std::size_t size;
        const char* expected;
    };
    // The number limits the size of the whole list. 100 exceeds the seven kinds, so the full tree
    // comes out; 4 stops after Mub4, before the second branch; 6 from Mub5 yields just the three
    // kinds there; 0 leaves out even the starting kind.
    for (const Case& c : {Case{one, 100, "Mub1 Mub2 Mub3 Mub4 Mub5 Mub6 Mub7 "},
                          Case{one, 4, "Mub1 Mub2 Mub3 Mub4 "}, Case{five, 6, "Mub5 Mub6 Mub7 "},
                          Case{one, 0, ""}}) {
        std::vector<const CreatureItem*> list;
        // Appends to the caller's list, starting with the kind it is called on, so each case needs
        // a fresh list.
        c.from->getChild(list, c.size);
        EXPECT_EQ(ids(list), c.expected);
    }
    std::vector<const CreatureItem*> full{one};
    one->getChild(full, 1);  // already full: nothing added
    EXPECT_EQ(full.size(), 1u);

    // Counts the final kinds that can be reached: Mub4, Mub6 and Mub7 from Mub1, and Mub6 and Mub7
    // from Mub5. A final kind counts itself, hence 1 for Mub4.
    EXPECT_EQ(one->countWayFromThisChild(), 3);
    EXPECT_EQ(five->countWayFromThisChild(), 2);
    EXPECT_EQ(four->countWayFromThisChild(), 1);

    std::vector<const CreatureItem*> parents;
    // Climbs from the nearest parent to the root and leaves out the starting kind.
    seven->getParents(parents);
    EXPECT_EQ(ids(parents), "Mub5 Mub2 Mub1 ");

    // The rank is the number of steps from the root, not the place in the walk: Mub1 -> Mub2 ->
    // Mub5 -> Mub7 gives 3, although Mub7 comes last of seven.
    EXPECT_EQ(one->RankChild, 0);
    EXPECT_EQ(three->RankChild, 2);
    EXPECT_EQ(seven->RankChild, 3);
    EXPECT_EQ(seven->parentMap, catalogue.db.MapCollection.front());
    EXPECT_EQ(one->parentCreature, nullptr);
}

TEST(CreatureTreeTest, ReadsIncomePerZoneInPlainDigits) {
    CreatureItem creature;
    EXPECT_EQ(creature.getGoldAFK("Zone6"), "0");  // a new kind earns "0" in every zone
    creature.goldAFKReward["Zone2"] = "1.5K";
    creature.goldAFKReward["Zone3"] = "2aa";
    // Amounts are stored in short form and read back in full: 1.5 times a thousand is 1500, and
    // "aa" stands for fifteen zeros, so "2aa" is a 2 followed by fifteen zeros.
    EXPECT_EQ(creature.getGoldAFK("Zone2"), "1500");
    EXPECT_EQ(creature.getGoldAFK("Zone3"), "2000000000000000");
    EXPECT_EQ(creature.getGoldAFK("Zone9"), "0");
    EXPECT_EQ(creature.categoryItem, CategoryItem::CREATURE);
}

class CatalogueInitTest : public ServicesTest {};

TEST_F(CatalogueInitTest, HoldsMainUntilEveryCreaturesArtHasLoaded) {
    int main = 0;
    // Adds 1 only when the state is "Main", so holds on other states don't disturb the count.
    services().addDirtyState = [&main](const std::string& state) { main += state == "Main"; };
    services().removeDirtyState = [&main](const std::string& state) { main -= state == "Main"; };
    std::vector<std::function<void()>> pending;
    std::vector<std::string> asked;
    // Nothing is answered during the call. The callbacks are parked so that the test can finish
    // the loads one by one and watch the holds in between.
    services().loadAsset = [&](const engine::AssetReference& reference,
                               CatalogueServices::AssetCallback done) {
        asked.push_back(reference.address());
        // The callback is copied into the closure, since it runs long after this hook has
        // returned. It answers with a null asset, so the checks below also show that a load
        // yielding nothing still gives up its hold.
        pending.push_back([done] { done(nullptr); });
    };

    SmallCatalogue catalogue;
    CreatureItem* two = catalogue.kind("Mub2");
    CreatureItem* one = catalogue.kind("Mub1", {two});
    // The addresses must be set before onInit(), which is what asks for the art. A new entry
    // already has one icon and one model slot to fill.
    for (CreatureItem* creature : {one, two}) {
        creature->icons[0].Icon.setAddress("sprite/" + creature->itemID);
        creature->model[0].Icon.setAddress("model/" + creature->itemID);
    }
    catalogue.map("Map1_1", {one, two});
    catalogue.db.onInit();

    EXPECT_TRUE(catalogue.db.isInit);
    EXPECT_EQ(main, 4);  // a model and a picture per kind
    // Compared as sets because the order in which the art is requested is not part of the rule.
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()),
              (std::set<std::string>{"sprite/Mub1", "sprite/Mub2", "model/Mub1", "model/Mub2"}));
    // Each finished load gives back exactly one hold, so the count runs 3, 2, 1, 0 and Main is
    // free only after the last one.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        pending[i]();
        EXPECT_EQ(main, 3 - static_cast<int>(i));
    }
}

TEST_F(CatalogueInitTest, ArtWithoutAnAddressReleasesMainAtOnce) {
    int main = 0;
    // Counts holds of every state, so the final 0 means that each hold taken was given back by the
    // time onInit() returned. Neither an address nor a loader is present here.
    services().addDirtyState = [&main](const std::string&) { ++main; };
    services().removeDirtyState = [&main](const std::string&) { --main; };
    SmallCatalogue catalogue;
    catalogue.map("Map1_1", {catalogue.kind("Mub1")});
    catalogue.db.onInit();
    EXPECT_EQ(main, 0);
}

TEST_F(CatalogueInitTest, PointsOfferPricesAtTheItemsLevelOrPurchaseCount) {
    std::map<std::string, int> levels{{"Nest", 0}};
    std::map<std::string, int> bought{{"Pack", 0}};
    // The maps are captured by reference, so changing a number later in the test changes what the
    // hook answers.
    services().levelOfItem = [&levels](const std::string& id) { return levels[id]; };
    services().numberBoughtOfItem = [&bought](const std::string& id) { return bought[id]; };

    SmallCatalogue catalogue;
    BaseItemGame* crystal = catalogue.db.adopt(std::make_unique<BaseItemGame>());
    crystal->itemID = "Crystal";
    BaseItemGame* nest = catalogue.db.adopt(std::make_unique<BaseItemGame>());
    nest->itemID = "Nest";
    BaseItemGame* pack = catalogue.db.adopt(std::make_unique<BaseItemGame>());
    pack->itemID = "Pack";
    // Both offers cost 10 Crystal to start with and 5 more per step, so a price is 10 + 5 * n.
    // They differ only in where n comes from.
    auto offer = [crystal](const BaseItemGame* sold, IncreaseBaseOn type) {
        ShopItemInfo info;
        info.itemSell = sold;
        info.typeIncrease = type;
        info.paymentWays.startUnit = {{1, {{TypePayment::Normal, crystal, "10"}}}};
        info.paymentWays.stepUnit = {{1, {{TypePayment::Normal, crystal, "5"}}}};
        return info;
    };
    ShopDatabase* shop = catalogue.db.adoptShop(std::make_unique<ShopDatabase>());
    shop->nameShop = "ShopUpgrade";
    shop->items = {offer(nest, IncreaseBaseOn::LevelItem),
                   offer(pack, IncreaseBaseOn::CountBoughtItem)};
    catalogue.db.ShopCollection.push_back(shop);
    catalogue.db.onInit();

    const ShopItemInfo* upgrade = shop->getInfoItem("Nest");
    const ShopItemInfo* packs = shop->getInfoItem("Pack");
    ASSERT_NE(upgrade, nullptr);
    ASSERT_NE(packs, nullptr);
    EXPECT_EQ(upgrade->firstQuantity(), BigAmount(15));  // level 0 shows the price of level 1
    EXPECT_EQ(packs->firstQuantity(), BigAmount(10));    // never bought: level 0
    levels["Nest"] = 3;
    bought["Pack"] = 2;
    // The upgrade at level 3 asks for the price of level 4, 10 + 5 * 4 = 30. The pack bought twice
    // uses its count as it is, 10 + 5 * 2 = 20.
    EXPECT_EQ(upgrade->firstQuantity(), BigAmount(30));  // read anew on every price
    EXPECT_EQ(packs->firstQuantity(), BigAmount(20));
    // An explicit level overrides the hook: level 0 gives the bare start price of 10 although Nest
    // now stands at 3.
    EXPECT_EQ(upgrade->getCurrentPrice(0).front().exchangeItems.front().quantity, "10");
    EXPECT_FALSE(upgrade->isPaymentByIAP());
    EXPECT_EQ(shop->getInfoItem("Nowhere"), nullptr);
    // Looks at what the shop sells, so Crystal, which appears only as payment, is not contained.
    EXPECT_TRUE(shop->ContainItem(pack));
    EXPECT_FALSE(shop->ContainItem(crystal));
    EXPECT_EQ(catalogue.db.getShop("ShopUpgrade"), shop);
    EXPECT_EQ(catalogue.db.getShop("ShopGold"), nullptr);
}

TEST_F(CatalogueInitTest, ShowsAConditionedOfferOnlyOnceItsGoalIsReached) {
    bool reached = false;
    std::string asked;
    // Notes which goal was asked for, so the test can tell that the offer passes on its own
    // goalMub.
    services().creatureGoalReached = [&](const std::string& goal) {
        asked = goal;
        return reached;
    };
    ShopItemInfo plain;
    EXPECT_TRUE(plain.IsVisibleItem());
    plain.setIsVisibleItem(false);
    EXPECT_FALSE(plain.IsVisibleItem());

    ShopItemInfo conditioned;
    conditioned.isVisibleItem = false;  // the condition decides, not the flag
    conditioned.conditionShow.goalMub = "Mub3";
    EXPECT_FALSE(conditioned.IsVisibleItem());
    EXPECT_EQ(asked, "Mub3");
    // The same offer turns visible without being rebuilt, so the earlier refusal must not be
    // remembered.
    reached = true;
    EXPECT_TRUE(conditioned.IsVisibleItem());
    EXPECT_EQ(conditioned.LabelName(), "none");
}

// onInit() is not called here: these lookups work straight from the collections. Single entries
// are reported missing as null, lists as empty.
TEST(CatalogueLookupTest, AnswersNoneOrEmptyForWhatIsNotThere) {
    SmallCatalogue catalogue;
    CreatureItem* one = catalogue.kind("Mub1");
    MapObject* first = catalogue.map("Map1_1", {one});
    catalogue.map("Map1_2", {});
    EXPECT_EQ(catalogue.db.getItemInventory("Mub1"), one);
    EXPECT_EQ(catalogue.db.getItemInventory("Nothing"), nullptr);
    EXPECT_EQ(catalogue.db.getAllCreatureInMap("Map1_1"), std::vector<const CreatureItem*>{one});
    EXPECT_TRUE(catalogue.db.getAllCreatureInMap("Map9").empty());
    // No zone exists in this catalogue, yet both pages come back: the zone name does not narrow
    // the list.
    EXPECT_EQ(catalogue.db.getAllMapInZone("AnyZone").size(), 2u);
    EXPECT_EQ(catalogue.db.getMap("Map1_1"), first);
    EXPECT_EQ(catalogue.db.getZone("Zone1"), nullptr);
    EXPECT_EQ(catalogue.db.getTreeByLeader("Mub1"), nullptr);
    EXPECT_EQ(catalogue.db.getIntVariable("TimeMixLimit"), nullptr);

    const std::size_t before = catalogue.db.ItemInventoryCollection.size();
    // Neither a repeated entry nor null may lengthen the list.
    catalogue.db.addItemInventory(one);  // that very entry is already listed
    catalogue.db.addItemInventory(nullptr);
    EXPECT_EQ(catalogue.db.ItemInventoryCollection.size(), before);
    // Adopting settles ownership only; the entry is not listed until addItemInventory() is called.
    BaseItemGame* extra = catalogue.db.adopt(std::make_unique<BaseItemGame>());
    catalogue.db.addItemInventory(extra);
    EXPECT_EQ(catalogue.db.ItemInventoryCollection.back(), extra);
}

class PictureTest : public ServicesTest {};

TEST_F(PictureTest, PicksTheFirstMatchingStateAndFallsBackToDefaultForPictures) {
    std::vector<std::string> asked;
    services().loadAsset = [&asked](const engine::AssetReference& reference,
                                    CatalogueServices::AssetCallback done) {
        asked.push_back(reference.address());
        done(nullptr);
    };
    BaseItemGame item;
    // Drops the slot a new item starts with, so the list holds just the three pictures added
    // below.
    item.icons.clear();
    // The state is left as it is, and such a slot serves as the default that an unknown state
    // falls back to.
    item.icons.push_back({});
    item.icons.back().Icon.setAddress("coin/default");
    item.icons.push_back({});
    item.icons.back().State = "X4";
    item.icons.back().Icon.setAddress("coin/x4");
    // A second entry with the same state is shadowed by the first: "coin/x4-second" must not
    // appear among the requests.
    item.icons.push_back({});
    item.icons.back().State = "X4";
    item.icons.back().Icon.setAddress("coin/x4-second");
    // Renaming the only model slot leaves the item without a "Default" model, which the last
    // request below relies on.
    item.model[0].State = "Box";
    item.model[0].Icon.setAddress("coin/box");

    int answered = 0;
    auto count = [&answered](const std::shared_ptr<engine::Asset>&) { ++answered; };
    item.getSpriteForState(count, "X4");
    item.getSpriteForState(count, "Content");  // no such state: the default picture
    item.getModelForState(count, "Box");
    item.getModelForState(count, "Default");  // models have no fallback: none at once
    // Four requests lead to three loads, as the missing model is answered without asking the
    // loader. The callback still runs for all four, so a caller waiting on it is not left hanging.
    EXPECT_EQ(asked, (std::vector<std::string>{"coin/x4", "coin/default", "coin/box"}));
    EXPECT_EQ(answered, 4);
    EXPECT_EQ(item.getSpriteInfoForState("X4")->Icon.address(), "coin/x4");
    // The plain lookup has no fallback, unlike getSpriteForState(), so callers have to expect
    // null.
    EXPECT_EQ(item.getSpriteInfoForState("Content"), nullptr);
}

TEST_F(PictureTest, WithoutAnAssetLoaderHandsWhatTheReferenceHolds) {
    struct Picture : engine::Asset {};
    BaseItemGame item;
    item.icons[0].Icon.setAddress("egg/default");
    auto picture = std::make_shared<Picture>();
    // The fixture has cleared the loader hook, so the already loaded asset is the one source left.
    // The test expects that very object back, not a copy.
    item.icons[0].Icon.setLoaded(picture);
    std::shared_ptr<engine::Asset> got;
    item.getSpriteForState([&got](std::shared_ptr<engine::Asset> asset) { got = asset; },
                           "Default");
    EXPECT_EQ(got, picture);
}

class MachineTest : public ServicesTest {};

TEST_F(MachineTest, MakesTheModuleOnceWhenAMakerKnowsItsKind) {
    struct Module : IMachineItem {
        void onEnable(BaseItemGameInstanced&) override {}
        void onAdded(BaseItemGameInstanced&) override {}
        void onRemoved(BaseItemGameInstanced&) override {}
        void onDirtyChange(BaseItemGameInstanced&) override {}
    };
    BaseItemGame item;
    EXPECT_EQ(item.machine(), nullptr);  // no module in the catalogue
    item.machineDesign.kind = "VipModule";
    item.machineDesign.fields = {{"quantityCrystal", 10}};
    EXPECT_EQ(item.machine(), nullptr);  // no maker installed yet: asked again later

    int made = 0;
    // Returns a module only if both the kind and the fields arrive intact; value() supplies 0 when
    // the field is absent, so a lost field ends in null.
    services().makeMachine = [&made](const MachineDesign& wanted) -> std::shared_ptr<IMachineItem> {
        ++made;
        if (wanted.kind != "VipModule" || wanted.fields.value("quantityCrystal", 0) != 10) {
            return nullptr;
        }
        return std::make_shared<Module>();
    };
    IMachineItem* module = item.machine();
    EXPECT_NE(module, nullptr);
    EXPECT_EQ(item.machine(), module);
    // Two calls after the maker was installed cost one creation: the module is kept by the item,
    // whereas the earlier null answer was not.
    EXPECT_EQ(made, 1);

    // Without an updateString function the text is empty, so callers need not check for one.
    EXPECT_EQ(item.GetUpgradeString(), "");
    item.updateString = [] { return "8 => 7"; };
    EXPECT_EQ(item.GetUpgradeString(), "8 => 7");
}

class PackageTest : public ServicesTest {
  protected:
    PackageTest() {
        coin.itemID = "Coin";
        crystal.itemID = "Crystal";
    }
    // The packages hold plain pointers to these two items, which live in the fixture and so
    // outlast any package made inside a test.
    BaseItemGame coin;
    BaseItemGame crystal;
};

TEST_F(PackageTest, RandomAmountsStayInTheirRangeAndTheContentIsKeptUntilRedrawn) {
    int r = 0;
    // The package asks for a percentage, and the hook checks the bounds on every draw while the
    // test picks the result through r.
    services().randomRange = [&r](int from, int to) {
        EXPECT_EQ(from, 0);
        EXPECT_EQ(to, 100);
        return r;
    };
    PackageRamdom package;
    package.item.items = {{&coin, "100", "200"}, {&crystal, "1K", "2K"}};
    // The description shows the ranges as written, in short form, and not a drawn amount.
    EXPECT_EQ(package.getContent(), "100 -> 200 1K -> 2K ");

    struct Case {
        int r;
        const char* coins;
        const char* crystals;
    };
    // An amount is the lower end plus r percent of the width: with r = 37, 100 + 100 * 37 / 100 =
    // 137 and 1000 + 1000 * 37 / 100 = 1370. With r = 99 the result stays just below the upper
    // end.
    for (const Case& c :
         {Case{0, "100", "1000"}, Case{37, "137", "1370"}, Case{99, "199", "1990"}}) {
        r = c.r;
        const std::vector<ItemWithQuantity> drawn = package.ExtractHere(true);
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].item, &coin);
        EXPECT_EQ(drawn[0].quantity, c.coins);
        EXPECT_EQ(drawn[1].quantity, c.crystals);
        EXPECT_TRUE(drawn[0].Normal());
    }
    // A new draw would now give 150, so the 199 below can only be the content kept from the last
    // case.
    r = 50;
    EXPECT_EQ(package.ExtractHere(false)[0].quantity, "199");  // the last drawn content
    EXPECT_EQ(package.CacheExtraItemCount(), 2);
    package.disableExtracItem();
    EXPECT_EQ(package.CacheExtraItemCount(), 0);
    EXPECT_EQ(package.ExtractHere(false)[0].quantity, "150");  // nothing kept: drawn anew
    EXPECT_EQ(package.ExtractHere(false)[0].quantity, "150");
}

TEST_F(PackageTest, CoinPackagesPayTheZonesIncomeOverTheirSeconds) {
    services().totalGoldGrowthCurrentZone = [] { return "250"; };
    // Here the draw picks the seconds themselves, so the bounds are those of secAFKRandom and not
    // a percentage.
    services().randomRange = [](int from, int to) {
        EXPECT_EQ(from, 600);
        EXPECT_EQ(to, 3600);
        return 1000;
    };
    ItemPackageGold fixed;
    fixed.item.coin = &coin;
    fixed.item.secAFK = 1800;
    // 250 per second over 1800 seconds gives 450000.
    EXPECT_EQ(fixed.ExtractHere(true)[0].quantity, "450000");
    EXPECT_EQ(fixed.ExtractHere(true)[0].item, &coin);
    EXPECT_EQ(fixed.getContent(), "450000");

    ItemPackageGold lucky;
    lucky.item.isRandom = true;
    lucky.item.secAFKRandom = {600, 3600};
    EXPECT_EQ(lucky.ExtractHere(true)[0].quantity, "250000");
    // The description multiplies both ends, 600 * 250 = 150000 and 3600 * 250 = 900000, and
    // shortens them, while the drawn 1000 seconds pay 250000 in plain digits.
    EXPECT_EQ(lucky.getContent(), "150K -> 900K");
    lucky.item.secAFKRandom = {600, 600};  // an empty range draws nothing
    // 600 * 250 = 150000. Had the hook been asked, its 1000 seconds would have paid 250000.
    EXPECT_EQ(lucky.ExtractHere(true)[0].quantity, "150000");
}

TEST_F(PackageTest, RandomCreaturesComeFromBelowTheBestUnlockedKind) {
    SmallCatalogue catalogue;
    std::vector<CreatureItem*> kinds = catalogue.chain(1, 6, {});  // Mub6 first
    std::vector<const CreatureItem*> unlocked;
    services().unlockedChainOfChosenZone = [&unlocked] { return unlocked; };
    int drawn = 2;
    services().randomRange = [&drawn](int from, int to) {
        EXPECT_EQ(from, 2);
        EXPECT_EQ(to, 6);  // (2, 5) includes 5
        return drawn;
    };
    PackRandomCreature package;
    EXPECT_EQ(package.getContent(), "Random Mub");
    EXPECT_TRUE(package.ExtractHere(true).empty());  // nothing unlocked: nothing to give

    // The unlocked list runs from the lowest kind to the best, the reverse of kinds, so the best
    // kind here is Mub3.
    unlocked = {kinds[5], kinds[4], kinds[3]};  // Mub1, Mub2, Mub3
    // The draw is the number of steps below the best kind. Two steps below Mub3 is Mub1; five
    // steps would leave the list and are held at Mub1.
    for (int index : {2, 5}) {
        drawn = index;
        const std::vector<ItemWithQuantity> lines = package.ExtractHere(true);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].item, kinds[5]) << index;  // never below the first kind
        EXPECT_EQ(lines[0].quantity, "1");
    }
    unlocked = {kinds[5], kinds[4], kinds[3], kinds[2], kinds[1], kinds[0]};
    drawn = 2;
    EXPECT_EQ(package.ExtractHere(true)[0].item, kinds[2]);  // Mub4: two below Mub6
}

TEST_F(PackageTest, PackagesOpenWhenClaimedUnlessTheCatalogueSaysOtherwise) {
    ItemPackageSimple package;
    package.item.items = {{TypePayment::Normal, &crystal, "60"}};
    EXPECT_TRUE(package.useWhenClaim());
    EXPECT_EQ(package.getContent(), "");
    // Fixed amounts need no draw: the lines come out although no package was opened before and no
    // random hook is installed.
    EXPECT_EQ(package.ExtractHere(false)[0].quantity, "60");
    package.extraWhenClaimed = false;
    // Both answers follow the one flag, so switching it off changes them together.
    EXPECT_FALSE(package.alwayExtra());
    EXPECT_FALSE(package.useWhenClaim());
    EXPECT_EQ(package.categoryItem, CategoryItem::COMMON);
}

TEST(CatalogueInstanceTest, InstallsOnlyASoundCatalogueAndInitialisesIt) {
    // The instance is global and this test has no fixture to restore it, so it clears the instance
    // at the start and again at the end.
    GameDatabase::resetInstance();
    EXPECT_FALSE(GameDatabase::hasInstance());
    const CatalogueReport broken = GameDatabase::installFrom("/nonexistent/catalogue");
    EXPECT_FALSE(broken.empty());
    // A failed install reports its issues and leaves no half-loaded catalogue behind.
    EXPECT_FALSE(GameDatabase::hasInstance());

    const CatalogueReport report = GameDatabase::installFrom(GameDatabase::defaultDirectory());
    EXPECT_TRUE(report.empty()) << report.text();
    // Stops the test here if nothing was installed, because the lines below use the instance
    // directly.
    ASSERT_TRUE(GameDatabase::hasInstance());
    const GameDatabase& db = GameDatabase::Instance();
    EXPECT_TRUE(db.isInit);
    EXPECT_NE(db.getZone("Zone1"), nullptr);
    // Rank 12 means twelve steps from the root, a value that is there only once the links have
    // been initialised.
    EXPECT_EQ(db.getCreature("Mub13")->RankChild, 12);
    GameDatabase::resetInstance();
}

}  // namespace
}  // namespace Mub
