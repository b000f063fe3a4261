// End-to-end: a new player's first sessions, played on the built driver one move at a time as
// a person plays them: the guide, the first egg, merges, coins, the creature shop, new kinds
// and the era they lead to, a restart, and the second zone. Each test starts a new game.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Player.hpp"

namespace {

using mubtest::amountOf;
using mubtest::Player;
using nlohmann::json;

// The instance id is how these tests follow one creature or egg from answer to answer. An entry
// without the field gives an empty string instead of an exception.
std::string instanceOf(const json& creature) {
    return creature.value("instance", "");
}

// Searches the "creatures" list of a page answer by instance id. An answer without that list
// counts as not holding the instance, so a check that something is gone passes on an empty page
// too.
bool hasInstance(const json& page, const std::string& instance) {
    for (const json& c : page.value("creatures", json::array())) {
        if (c.value("instance", "") == instance) return true;
    }
    return false;
}

// The texts of a dialog answer, joined, for looking for a name in them.
std::string textsOf(const json& dialog) {
    // The newline after each text keeps a search from matching across the end of one text and the
    // start of the next.
    std::string all;
    for (const json& t : dialog.value("texts", json::array()))
        all += t.get<std::string>() + "\n";
    return all;
}

// The name the player reads for a catalogue kind, from the shipped strings.
std::string displayName(const std::string& kind) {
    // Reads the same English strings the game ships, so the expected name follows a change of
    // wording without an edit here. For "Mub3" the term looked up is "creature.Mub3.name".
    std::ifstream in(std::filesystem::path(MUB_SOURCE_DIR) / "content" / "strings" / "en.json");
    // With exceptions off, a missing or malformed file parses to a discarded value, which is not
    // an object, so the lookup below falls back to the kind's id instead of throwing.
    const json strings = json::parse(in, nullptr, false);
    const std::string term = "creature." + kind + ".name";
    return strings.is_object() && strings.contains(term) ? strings[term].get<std::string>() : kind;
}

// The name the player reads for the era a leader kind opens.
std::string eraName(const std::string& leader) {
    // Works as displayName does, under another term: for "Mub43" it looks up "era.Mub43.name", and
    // it gives back the leader's id when the file or the term is missing.
    std::ifstream in(std::filesystem::path(MUB_SOURCE_DIR) / "content" / "strings" / "en.json");
    const json strings = json::parse(in, nullptr, false);
    const std::string term = "era." + leader + ".name";
    return strings.is_object() && strings.contains(term) ? strings[term].get<std::string>()
                                                         : leader;
}

// A player who went through the guide already, on the first page of the first zone.
class PlayedGuide : public ::testing::Test {
  protected:
    // A fatal assertion in SetUp makes googletest skip the test body, so no test runs with the
    // guide half done. Dialogs left by the guide are closed because the tests press HUD buttons
    // and drag creatures that a dialog could cover.
    void SetUp() override {
        player.ready();
        ASSERT_TRUE(player.playGuide()) << "the first-play guide did not end\n" << player.story();
        player.closeAllDialogs();
    }

    // googletest builds a new fixture object for each test, so this player and its game are not
    // shared between tests.
    Player player;
};

// Follows one egg by its instance id from its arrival to its hatching, without the guide, and
// compares what the page shows with what the player's quantities say.
TEST(NewGame, TheFirstEggDropsOnThePageAndHatchesOnATap) {
    Player player;
    player.ready();
    const json first = player.page();
    EXPECT_EQ(first.value("zone", ""), "Zone1") << player.story();
    EXPECT_EQ(first.value("map", ""), "Map1_1") << player.story();
    EXPECT_EQ(first.value("index", -1), 0) << player.story();

    // The first visit of the first page makes the first egg due two seconds later.
    const std::optional<json> egg = player.waitForEgg(6.0);
    // Must be fatal: the lines below dereference the optional, which is undefined when no egg
    // came.
    ASSERT_TRUE(egg.has_value()) << "no egg within 6 s of a new game\n" << player.story();
    EXPECT_EQ(egg->value("kind", ""), "EggZone1") << *egg;
    EXPECT_EQ(egg->value("inside", ""), "Mub1") << *egg;
    EXPECT_EQ(player.quantity("EggZone1"), 1) << player.story();

    // Let it land (it drops from the top of the page for 0.8 s) before the finger finds it.
    player.wait(1.0);
    player.tap(instanceOf(*egg), 0.5);
    const json after = player.page();
    EXPECT_FALSE(hasInstance(after, instanceOf(*egg))) << "the egg is still there\n"
                                                       << player.story();
    // Its creature stands where the egg lay.
    const std::vector<json> hatched = player.creaturesOf("Mub1");
    ASSERT_EQ(hatched.size(), 1u) << player.story();
    // The egg's position was read before the wait and the tap, so the creature has to stand
    // exactly at the place the egg reported when it was first seen.
    EXPECT_EQ(hatched[0]["page"], egg->value("page", json())) << player.story();
    EXPECT_EQ(player.quantity("Mub1"), 1) << player.story();
}

TEST(NewGame, FollowsTheGuideToItsEnd) {
    Player player;
    player.ready();
    // A new game may have no saved value yet or a zero; both mean that the guide has not begun.
    EXPECT_TRUE(player.setting("FirstGuide").is_null() || player.setting("FirstGuide") == 0)
        << player.story();
    ASSERT_TRUE(player.playGuide()) << "the first-play guide did not end\n" << player.story();
    // 6 is the value the setting holds once the guide has ended; the restart test further down
    // expects to find the same number again.
    EXPECT_EQ(player.setting("FirstGuide"), 6);
    // Step by step, never back, and waiting at its fourth step for the player's press.
    const std::vector<int>& steps = player.guideSteps();
    // The order check accepts repeats, so steps seen as 1, 1, 2 pass, while 3, 2 would fail.
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end())) << ::testing::PrintToString(steps);
    EXPECT_NE(std::find(steps.begin(), steps.end(), 4), steps.end())
        << ::testing::PrintToString(steps);
    // The guide's merge made the second kind.
    EXPECT_GE(player.quantity("Mub2"), 1) << player.story();

    // With the guide over every button works again: the HUD's album and the settings open.
    player.closeAllDialogs();
    const json album = player.must("click UI/HUD/InGameHud/BottomBar/Album");
    // The answer's "hit" names the object that received the press. Comparing it with the path that
    // was asked for catches an overlay lying over the button, which a check of the click's success
    // alone would miss.
    EXPECT_EQ(album.value("hit", ""), "UI/HUD/InGameHud/BottomBar/Album") << player.story();
    player.wait(1.0);
    EXPECT_TRUE(player.dialog("BoxCreatureCollection").has_value()) << player.story();
    // The album has to go first, or it could take the press meant for the settings button.
    player.closeAllDialogs();
    const json settings = player.must("click UI/Settings");
    EXPECT_EQ(settings.value("hit", ""), "UI/Settings") << "the settings button is covered\n"
                                                        << player.story();
    player.wait(0.5);
    EXPECT_TRUE(player.dialog("BoxSetting").has_value()) << player.story();
}

TEST_F(PlayedGuide, TwoCreaturesDraggedTogetherMergeIntoTheNextKind) {
    player.haveTwo("Mub1");
    const std::int64_t mub2Before = player.quantity("Mub2");
    // Taken before the merge, because the pair's ids and positions cannot be read once they are
    // gone. The checks below expect the merge to drag the first entry onto the second.
    const std::vector<json> twins = player.creaturesOf("Mub1");
    ASSERT_GE(twins.size(), 2u) << player.story();
    const json dragged = player.merge("Mub1");
    // Let go where it was dragged to, before the pair slides together.
    ASSERT_TRUE(dragged["ended"].is_object()) << dragged;
    // The finger lets go 60 units to the right of the second twin at the same height, within 2
    // units: for a twin at x = 100 the release is expected near x = 160. That is close enough to
    // merge without lying exactly on top.
    EXPECT_NEAR(dragged["ended"]["page"][0].get<double>(), twins[1]["page"][0].get<double>() + 60,
                2.0)
        << dragged;
    EXPECT_NEAR(dragged["ended"]["page"][1].get<double>(), twins[1]["page"][1].get<double>(), 2.0)
        << dragged;

    player.wait(0.5);
    const json after = player.page();
    EXPECT_FALSE(hasInstance(after, instanceOf(twins[0]))) << player.story();
    EXPECT_FALSE(hasInstance(after, instanceOf(twins[1]))) << player.story();
    EXPECT_EQ(player.quantity("Mub2"), mub2Before + 1) << player.story();
    // The guide may leave more than two Mub1 behind, so the expected count comes from the
    // snapshot: three before the merge leave one. The cast keeps the subtraction signed, like the
    // quantity it is compared with.
    EXPECT_EQ(player.quantity("Mub1"), static_cast<std::int64_t>(twins.size()) - 2)
        << player.story();
}

TEST_F(PlayedGuide, CreaturesTooFarApartDoNotMerge) {
    player.haveTwo("Mub1");
    const std::vector<json> twins = player.creaturesOf("Mub1");
    ASSERT_GE(twins.size(), 2u);
    // The drop point is measured from the second twin and goes towards the opposite sign of x, so
    // it stays within 450 units of zero for any x in that range: x = 200 gives -250 and x = -200
    // gives 250.
    const double x = twins[1]["page"][0].get<double>();
    const double y = twins[1]["page"][1].get<double>();
    // 450 units away: out of reach of its twin.
    player.drag(instanceOf(twins[0]), x > 0 ? x - 450 : x + 450, y);
    player.wait(0.5);
    EXPECT_EQ(player.creaturesOf("Mub1").size(), twins.size()) << player.story();
}

TEST_F(PlayedGuide, CoinsRiseFromTapsAndFromTheIncomeEveryFiveSeconds) {
    // Uses the Mub2 that the guide's merge made, so nothing has to be spawned first.
    const std::vector<json> creatures = player.creaturesOf("Mub2");
    ASSERT_FALSE(creatures.empty()) << player.story();
    const std::int64_t before = player.quantity("Coin");
    player.tap(instanceOf(creatures.front()), 0.1);
    const std::int64_t afterTap = player.quantity("Coin");
    // A Mub2 earns 10 coins a tap in the first zone, up to three times that when lucky.
    EXPECT_GE(afterTap - before, 10) << player.story();
    // The upper bound is 120, four times the 30 coins of the luckiest tap, which leaves room for
    // other coins that arrive between the two readings.
    EXPECT_LE(afterTap - before, 30 * 4) << player.story();

    // Untouched, every creature pays its coins every 5 seconds.
    player.wait(5.5);
    // A span of 5.5 s holds at least one payment wherever the 5 s cycle stood when the wait began;
    // the 10 s that follow hold two.
    const std::int64_t afterIncome = player.quantity("Coin");
    EXPECT_GT(afterIncome, afterTap) << "no income in 5.5 s\n" << player.story();
    player.wait(10.0);
    EXPECT_GT(player.quantity("Coin"), afterIncome) << player.story();
}

TEST_F(PlayedGuide, BuyingACreatureInTheShopPlacesAnEggOnItsPage) {
    player.must("give Coin 100000");
    // Read after the gift, so that the comparison after the purchase is not hidden by the 100000
    // coins given.
    const std::int64_t coins = player.quantity("Coin");
    const std::size_t eggsBefore = player.eggs().size();

    const std::optional<std::string> shopButton = player.findActive("Shop", "UI/HUD");
    ASSERT_TRUE(shopButton.has_value()) << "no shop button on the HUD\n" << player.story();
    player.must("click " + *shopButton);
    player.wait(1.0);
    const std::optional<json> shop = player.dialog("BoxShopCreature");
    ASSERT_TRUE(shop.has_value()) << "the shop did not open\n" << player.story();

    // Searching below the shop's own path keeps a button of the same name elsewhere in the
    // interface from being pressed.
    const std::optional<std::string> buy = player.findActive("Buy", shop->value("path", ""));
    ASSERT_TRUE(buy.has_value()) << "no buy button in the shop\n" << player.story();
    player.must("click " + *buy);
    player.wait(0.5);
    // Only a drop is asked for, not an exact price, because the creatures go on earning between
    // the two readings.
    EXPECT_LT(player.quantity("Coin"), coins) << "nothing was paid\n" << player.story();
    player.closeAllDialogs();
    player.wait(1.0);
    EXPECT_EQ(player.eggs().size(), eggsBefore + 1) << "no egg arrived\n" << player.story();
}

TEST_F(PlayedGuide, ANewKindOpensItsBoxAndPaysACrystal) {
    const std::int64_t crystals = player.quantity("Crystal");
    const json opened = player.climb("Mub2");
    // Points into `opened`, so that answer has to outlive every use of the pointer. It stays null
    // when the box is not among the dialogs climb returned, which the assertion below turns into a
    // failure before anything is dereferenced.
    const json* box = nullptr;
    for (const json& d : opened) {
        if (d.value("name", "") == "BoxUnlockNewCreature") box = &d;
    }
    ASSERT_NE(box, nullptr) << "the new-kind box did not open\n" << player.story();
    EXPECT_NE(textsOf(*box).find(displayName("Mub3")), std::string::npos)
        << "the box does not name the new kind: " << box->dump();
    EXPECT_EQ(player.quantity("Crystal"), crystals + 1) << player.story();
    // The key is spelt as the driver answers it. Another spelling would not raise an error:
    // value() would quietly return the empty default and the comparison would fail.
    EXPECT_EQ(player.zone("Zone1").value("curentUnlock", ""), "Mub3") << player.story();
}

TEST_F(PlayedGuide, TheTopKindOfTheFirstPageOpensTheEraAndTheSecondPageAndARestartKeepsIt) {
    // Climbing from a kind unlocks the one after it, so these four steps take the zone from Mub2
    // to Mub6, the top kind of the first page.
    for (const std::string kind : {"Mub2", "Mub3", "Mub4", "Mub5"}) {
        player.climb(kind);
        // A failure recorded inside a helper does not end the test that called it. Checking after
        // each climb stops at the kind that went wrong instead of letting the later ones fail for
        // the same cause.
        ASSERT_FALSE(::testing::Test::HasFailure()) << kind << "\n" << player.story();
    }
    ASSERT_EQ(player.zone("Zone1").value("curentUnlock", ""), "Mub6") << player.story();

    // Two of the first page's top kind evolve onto the next page: a new era.
    player.haveTwo("Mub6");
    // Merged directly rather than through climb, because this pair is expected to open the era
    // box, which is looked up and closed by hand below.
    player.merge("Mub6");
    player.wait(0.5);
    const std::optional<json> era = player.dialog("BoxNewEra");
    ASSERT_TRUE(era.has_value()) << "the era box did not open\n" << player.story();
    player.closeDialog(*era);
    player.wait(1.0);

    const json zone = player.zone("Zone1");
    const json pages = zone.value("pages", json::array());
    // Guards the index below: reading past the end of a const json array is undefined.
    ASSERT_GE(pages.size(), 2u) << zone;
    EXPECT_EQ(pages[1].value("map", ""), "Map1_2") << zone;
    // The json() default lets a leader of any type, null included, be compared. A string default
    // would make value() throw on a null leader.
    EXPECT_EQ(pages[1].value("leader", json()), "Mub7") << zone;
    EXPECT_EQ(pages[1].value("creatures", 0), 1) << zone;
    EXPECT_EQ(player.quantity("Mub7"), 1) << player.story();
    // Zero holds only if the two merged creatures were the last of their kind, so no third Mub6
    // may have been left over from the climb.
    EXPECT_EQ(player.quantity("Mub6"), 0) << player.story();
    // In a page answer "pages" is a number, while in a zone's record it is the list of pages.
    EXPECT_EQ(player.page().value("pages", 0), 2) << player.story();

    // A restart keeps all of it: the world, the progress and the guide's end.
    const json before = player.must("zones")["zones"];
    // The snapshots have to be complete before the restart, since they are what the new session is
    // measured against. The page one is of the page on view.
    const json pageBefore = player.page();
    const std::int64_t crystals = player.quantity("Crystal");
    player.restart();
    const json after = player.must("zones")["zones"];
    // Equal sizes are required before the loop, which uses one index for both lists; the page
    // lists get the same guard inside it.
    ASSERT_EQ(after.size(), before.size()) << player.story();
    for (std::size_t z = 0; z < before.size(); ++z) {
        for (const char* field : {"id", "unlocked", "chosen", "curentUnlock"})
            EXPECT_EQ(after[z][field], before[z][field]) << field << " of " << before[z]["id"];
        ASSERT_EQ(after[z]["pages"].size(), before[z]["pages"].size());
        for (std::size_t p = 0; p < before[z]["pages"].size(); ++p) {
            EXPECT_EQ(after[z]["pages"][p]["leader"], before[z]["pages"][p]["leader"])
                << before[z]["id"] << " page " << p;
            // Eggs may have come due meanwhile; nothing that stood there went.
            EXPECT_GE(after[z]["pages"][p]["creatures"].get<int>(),
                      before[z]["pages"][p]["creatures"].get<int>())
                << before[z]["id"] << " page " << p;
        }
    }
    EXPECT_EQ(player.setting("FirstGuide"), 6);
    EXPECT_EQ(player.quantity("Crystal"), crystals);
    EXPECT_EQ(player.quantity("Mub7"), 1);
    // Compared in one direction: what stood on the page must still be there, while newcomers are
    // allowed. Since page() tells of the page on view, the game also has to come back on the same
    // page.
    const json pageAfter = player.page();
    for (const json& c : pageBefore["creatures"]) {
        EXPECT_TRUE(hasInstance(pageAfter, instanceOf(c)))
            << instanceOf(c) << " is gone after the restart\n"
            << player.story();
    }
}

TEST_F(PlayedGuide, ATopKindWithSeveralChildrenLetsThePlayerChooseTheNextEra) {
    for (const std::string kind : {"Mub2", "Mub3", "Mub4", "Mub5", "Mub6"}) {
        player.climb(kind);
        ASSERT_FALSE(::testing::Test::HasFailure()) << kind << "\n" << player.story();
    }
    // On to the second page: the finger pushes the first one away to the left.
    player.must("drag 400 0 -400 0 0.5");
    // Gives the page change time to finish. The creatures climbed next live on the second page, so
    // it has to be on view before they are dragged together.
    player.wait(1.5);
    ASSERT_EQ(player.page().value("map", ""), "Map1_2") << player.story();
    for (const std::string kind : {"Mub7", "Mub8", "Mub9", "Mub10", "Mub11"}) {
        player.climb(kind);
        ASSERT_FALSE(::testing::Test::HasFailure()) << kind << "\n" << player.story();
    }
    ASSERT_EQ(player.zone("Zone1").value("curentUnlock", ""), "Mub12") << player.story();

    // The second page's top kind grows three ways: the player picks one.
    player.haveTwo("Mub12");
    // Unlike the earlier merges this one does not use up the pair at once: it opens the choice,
    // and the twins go when an era is confirmed.
    player.merge("Mub12");
    player.wait(0.5);
    const std::optional<json> choice = player.dialog("BoxSelectEra");
    ASSERT_TRUE(choice.has_value()) << "the era choice did not open\n" << player.story();
    const std::string texts = textsOf(*choice);
    for (const char* leader : {"Mub13", "Mub43", "Mub73"})
        EXPECT_NE(texts.find(eraName(leader)), std::string::npos) << leader << ": " << texts;
    // Both twins wait on the page until the choice is made.
    EXPECT_EQ(player.quantity("Mub12"), 2) << player.story();

    // Picks the second of the three leaders, so a choice that fell back to the first would be
    // caught by the leader check on the third page.
    ASSERT_TRUE(player.tapText(choice->value("path", ""), eraName("Mub43"))) << player.story();
    player.wait(0.3);
    // Picking a row does not finish the choice; the era is announced and the page added after the
    // confirm button is pressed.
    const std::optional<std::string> confirm =
        player.findActive("Confirm", choice->value("path", ""));
    ASSERT_TRUE(confirm.has_value()) << player.story();
    player.must("click " + *confirm);
    player.wait(1.0);
    const std::optional<json> era = player.dialog("BoxNewEra");
    ASSERT_TRUE(era.has_value()) << "the chosen era was not announced\n" << player.story();
    EXPECT_NE(textsOf(*era).find(eraName("Mub43")), std::string::npos) << era->dump();
    player.closeAllDialogs();
    player.wait(1.0);

    const json pages = player.zone("Zone1").value("pages", json::array());
    ASSERT_GE(pages.size(), 3u) << player.story();
    EXPECT_EQ(pages[2].value("map", ""), "Map1_3");
    EXPECT_EQ(pages[2].value("leader", json()), "Mub43") << pages;
    EXPECT_EQ(player.quantity("Mub43"), 1) << player.story();
    // The same quantity was 2 while the choice was open, so this shows that the confirmation is
    // what consumed the twins.
    EXPECT_EQ(player.quantity("Mub12"), 0) << player.story();
}

TEST_F(PlayedGuide, EnteringTheSecondZoneWithEnoughCoins) {
    const json second = player.zone("Zone2");
    // The default is the value that fails the check, so an answer lacking the field cannot pass as
    // a locked zone. The other boolean checks in these tests choose their defaults in the same
    // way.
    ASSERT_FALSE(second.value("unlocked", true)) << second;
    const std::int64_t price = amountOf(second["price"]);
    ASSERT_GT(price, 0) << second;
    // The price is given on top of what the player has, with 1000 to spare, so the purchase cannot
    // fail for want of coins.
    player.must("give Coin " + std::to_string(price + 1000));
    const std::int64_t coins = player.quantity("Coin");

    const std::optional<std::string> zonesButton = player.findActive("Zone", "UI/HUD");
    ASSERT_TRUE(zonesButton.has_value()) << "no zone button on the HUD\n" << player.story();
    player.must("click " + *zonesButton);
    player.wait(1.0);
    const std::optional<json> chooser = player.dialog("ChooseZoneLayer");
    ASSERT_TRUE(chooser.has_value()) << "the zone chooser did not open\n" << player.story();
    // The zone's row is the one showing its price.
    ASSERT_TRUE(player.tapText(chooser->value("path", ""), second.value("priceDisplay", "")))
        << "no row with the price of Zone2 in the chooser\n"
        << player.story();
    player.wait(1.0);
    // Asked first, with nothing paid yet; the box's button buys it.
    const std::optional<json> ask = player.dialog("BoxUnlockZone");
    ASSERT_TRUE(ask.has_value()) << "the zone was bought without asking\n" << player.story();
    EXPECT_FALSE(player.zone("Zone2").value("unlocked", true)) << player.story();
    // Not an equality, since income may arrive while the chooser is open; a payment made before
    // the question would bring the sum far below.
    EXPECT_GE(player.quantity("Coin"), coins) << player.story();
    player.must("click " + ask->value("path", "") + "/Frame/Unlock");
    player.wait(1.5);

    const json entered = player.zone("Zone2");
    EXPECT_TRUE(entered.value("unlocked", false)) << entered;
    EXPECT_TRUE(entered.value("chosen", false)) << entered;
    // Paid once; the creatures kept earning a little meanwhile.
    const std::int64_t left = player.quantity("Coin");
    // The two bounds make a window of 1000 coins for income. With 1501500 coins and a price of
    // 1500000, from 1500 up to 2499 may be left: a second payment would fall below it, and a
    // missing one would lie far above.
    EXPECT_GE(left, coins - price) << player.story();
    EXPECT_LT(left, coins - price + 1000) << player.story();
    const json page = player.page();
    // Both zones call their first page Map1_1, so the map alone would not show that the player has
    // moved.
    EXPECT_EQ(page.value("zone", ""), "Zone2") << player.story();
    EXPECT_EQ(page.value("map", ""), "Map1_1") << player.story();
}

TEST_F(PlayedGuide, ASecondZoneTooDearStaysLockedAndSaysCoinsAreMissing) {
    const json second = player.zone("Zone2");
    const std::int64_t coins = player.quantity("Coin");
    // The test makes sense only while the player is too poor; with enough coins the same tap would
    // lead to the unlock question instead.
    ASSERT_LT(coins, amountOf(second["price"])) << second;
    player.must("click UI/HUD/InGameHud/BottomBar/Zones");
    player.wait(1.0);
    const std::optional<json> chooser = player.dialog("ChooseZoneLayer");
    ASSERT_TRUE(chooser.has_value()) << "the zone chooser did not open\n" << player.story();
    ASSERT_TRUE(player.tapText(chooser->value("path", ""), second.value("priceDisplay", "")))
        << player.story();
    player.wait(1.0);

    const json still = player.zone("Zone2");
    EXPECT_FALSE(still.value("unlocked", true)) << still;
    EXPECT_FALSE(still.value("chosen", true)) << still;
    EXPECT_TRUE(player.zone("Zone1").value("chosen", false));
    // Income may raise the sum meanwhile, so only a loss counts as a failure.
    EXPECT_GE(player.quantity("Coin"), coins) << "coins were taken\n" << player.story();
    // Coins that are missing open the shop on its coins.
    EXPECT_TRUE(player.dialog("BoxShopCommon").has_value()) << "no word of the missing coins\n"
                                                            << player.story();
}

TEST(DriverPlayCommands, RefuseWhatIsNotThere) {
    Player player;
    player.ready();
    struct Case {
        std::string line;
        std::string says;
    };
    // Each line breaks one thing: an unknown instance, a coordinate that is no number, missing
    // arguments, an unknown kind, an item that is not a creature, an unknown page, or arguments
    // where none are taken. The second text is a part of the expected error, so the rest of the
    // message may change freely.
    const std::vector<Case> cases = {
        {"tap-creature 999999", "no creature or egg \"999999\""},
        {"drag-creature 999999 0 0", "no creature or egg \"999999\""},
        {"drag-creature 1 zero 0", "\"zero\" is not a coordinate"},
        {"drag-creature 1", "expected"},
        {"spawn Mub999", "no creature kind \"Mub999\""},
        {"spawn Coin", "no creature kind \"Coin\""},
        {"spawn Mub1 Map9_9", "no page \"Map9_9\""},
        {"page extra", "takes no arguments"},
        {"zones extra", "takes no arguments"},
    };
    for (const Case& c : cases) {
        // Sent with send, because here the refusal itself is the answer to look at.
        const json answer = player.send(c.line);
        EXPECT_FALSE(answer.value("ok", true)) << c.line << " -> " << answer;
        EXPECT_NE(answer.value("error", "").find(c.says), std::string::npos)
            << c.line << " -> " << answer;
    }
    // The game goes on after refusals.
    EXPECT_TRUE(player.send("page").value("ok", false));
}

TEST(DriverPlayCommands, ZonesListsEveryZoneWithOnlyTheFirstOpen) {
    Player player;
    player.ready();
    const json answer = player.must("zones");
    const json zones = answer.value("zones", json::array());
    // Fatal, because the checks below index the first two zones directly.
    ASSERT_EQ(zones.size(), 6u) << answer;
    EXPECT_EQ(zones[0].value("id", ""), "Zone1");
    EXPECT_TRUE(zones[0].value("unlocked", false));
    EXPECT_TRUE(zones[0].value("chosen", false));
    // Prices are answered as text, so they are compared with strings here and go through amountOf
    // where a number is needed.
    EXPECT_EQ(zones[0].value("price", ""), "0");
    const json firstPages = zones[0].value("pages", json::array());
    ASSERT_FALSE(firstPages.empty()) << zones[0];
    EXPECT_EQ(firstPages[0].value("map", ""), "Map1_1");
    EXPECT_EQ(firstPages[0].value("leader", json()), "Mub1");
    for (std::size_t i = 1; i < zones.size(); ++i) {
        EXPECT_FALSE(zones[i].value("unlocked", true)) << zones[i];
        EXPECT_FALSE(zones[i].value("chosen", true)) << zones[i];
    }
    EXPECT_EQ(zones[1].value("price", ""), "1500000");
}

TEST(DriverPlayCommands, SpawnPlacesACreatureOnItsPageAsTheGameDoes) {
    Player player;
    player.ready();
    const json spawned = player.must("spawn Mub1");
    player.wait(1.0);
    const std::string instance = spawned.value("instance", "");
    ASSERT_FALSE(instance.empty()) << spawned;
    EXPECT_EQ(spawned.value("map", ""), "Map1_1");
    EXPECT_TRUE(hasInstance(player.page(), instance)) << player.story();
    // The guide is not played here, so the spawned creature is the only Mub1 and the count can be
    // exact.
    EXPECT_EQ(player.quantity("Mub1"), 1);
    // The world record is saved with it: after a restart it stands there still.
    player.restart();
    EXPECT_TRUE(hasInstance(player.page(), instance)) << player.story();
}

TEST_F(PlayedGuide, DialogsTellTheOpenOnesWithTheirTexts) {
    EXPECT_TRUE(player.dialogs().empty()) << player.story();
    player.must("click UI/HUD/InGameHud/BottomBar/Shop");
    player.wait(1.0);
    const std::optional<json> shop = player.dialog("BoxShopCreature");
    ASSERT_TRUE(shop.has_value()) << player.story();
    EXPECT_EQ(shop->value("path", ""), "UI/BoxShopCreature");
    // Read a second after the press, when the box has to be fully opaque; a missing field reads as
    // 0.0 and fails.
    EXPECT_EQ(shop->value("alpha", 0.0), 1.0) << *shop;
    EXPECT_FALSE(shop->value("title", "").empty()) << *shop;
    const json texts = shop->value("texts", json::array());
    ASSERT_FALSE(texts.empty()) << *shop;
    // The title has to come first among the texts, and the assertion before this one makes sure
    // there is a first entry to read.
    EXPECT_EQ(texts[0], shop->value("title", "")) << *shop;
    player.closeDialog(*shop);
    EXPECT_FALSE(player.dialog("BoxShopCreature").has_value()) << player.story();
}

}  // namespace
