// End-to-end: the store's offers played as a person meets them, on the built driver. The
// first sixth kind of the game hands over to the starter kit; a purchase cancelled in the
// store's confirmation changes nothing, a confirmed one opens the kit and ends the offer. The
// VIP membership is subscribed from the HUD and pays its crystals a day later.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Player.hpp"

namespace {

using mubtest::Player;
using nlohmann::json;

class OffersPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        player.ready();
        ASSERT_TRUE(player.playGuide()) << "the first-play guide did not end\n" << player.story();
        player.closeAllDialogs();
    }
    // Presses the confirmation's button `button` ("Buy" or "Cancel") once it shows.
    void answerTheStore(const std::string& button) {
        player.wait(0.5);
        ASSERT_TRUE(player.dialog("BoxTestPurchase").has_value()) << "no confirmation\n"
                                                                  << player.story();
        player.must("click UI/BoxTestPurchase/Frame/" + button);
        player.wait(1.0);
    }
    std::optional<json> starterKitOffer() {
        for (const json& offer : player.must("offers").value("offers", json::array())) {
            if (offer.value("kind", "") == "package") return offer;
        }
        return std::nullopt;
    }

    Player player;
};

TEST_F(OffersPlay, TheFirstSixthKindOffersTheStarterKitWhichIsBoughtByTestPurchase) {
    for (const std::string kind : {"Mub2", "Mub3", "Mub4"}) {
        player.climb(kind);
        ASSERT_FALSE(HasFailure()) << kind << "\n" << player.story();
    }
    // The sixth kind: its box, and the kit once the box closes.
    player.haveTwo("Mub5");
    player.merge("Mub5");
    player.wait(0.5);
    const std::optional<json> unlocked = player.dialog("BoxUnlockNewCreature");
    ASSERT_TRUE(unlocked.has_value()) << player.story();
    player.closeDialog(*unlocked);
    const std::optional<json> kit = player.dialog("BoxPackageInApp");
    ASSERT_TRUE(kit.has_value()) << "the starter kit was not offered\n" << player.story();
    const std::string kitPath = kit->value("path", "");
    std::optional<json> offer = starterKitOffer();
    ASSERT_TRUE(offer.has_value()) << player.story();
    EXPECT_EQ(offer->value("id", ""), "[Package]StarterKit/Zone1");
    EXPECT_GT(offer->value("secondsLeft", 0.0), 86000.0);
    ASSERT_TRUE(offer->value("icon", json()).is_string()) << "no HUD icon\n" << player.story();

    // Cancelled in the store's confirmation: nothing changes, the offer stays.
    const std::int64_t crystals = player.quantity("Crystal");
    const std::int64_t tickets = player.quantity("TicketSpin");
    player.must("click " + kitPath + "/Frame/Buy");
    answerTheStore("Cancel");
    EXPECT_EQ(player.quantity("Crystal"), crystals);
    EXPECT_EQ(player.quantity("TicketSpin"), tickets);
    EXPECT_TRUE(player.dialog("BoxPackageInApp").has_value()) << player.story();
    EXPECT_FALSE(player.dialog("BoxReward").has_value()) << player.story();
    EXPECT_TRUE(starterKitOffer().has_value()) << player.story();

    // Closed, it opens again from its HUD icon; bought, it opens and ends.
    player.closeDialog(*player.dialog("BoxPackageInApp"));
    offer = starterKitOffer();
    ASSERT_TRUE(offer.has_value() && offer->value("icon", json()).is_string()) << player.story();
    player.must("click " + offer->value("icon", ""));
    player.wait(0.5);
    ASSERT_TRUE(player.dialog("BoxPackageInApp").has_value()) << player.story();
    player.must("click " + kitPath + "/Frame/Buy");
    answerTheStore("Buy");
    EXPECT_EQ(player.quantity("Crystal"), crystals + 300) << player.story();
    EXPECT_EQ(player.quantity("TicketSpin"), tickets + 10) << player.story();
    const std::optional<json> shown = player.dialog("BoxReward");
    ASSERT_TRUE(shown.has_value()) << player.story();
    EXPECT_EQ(shown->value("title", ""), "Starter Kit");
    EXPECT_FALSE(player.dialog("BoxPackageInApp").has_value()) << player.story();
    EXPECT_FALSE(starterKitOffer().has_value()) << player.story();
}

TEST_F(OffersPlay, AVipMemberReceivesItsCrystalsAfterADay) {
    json vip = player.must("vip");
    ASSERT_FALSE(vip.value("member", true));
    ASSERT_TRUE(vip.value("buttonShown", false)) << vip.dump();
    player.must("click " + vip.value("button", ""));
    player.wait(0.5);
    const std::optional<json> box = player.dialog("BoxVip");
    ASSERT_TRUE(box.has_value()) << player.story();
    player.must("click " + box->value("path", "") + "/Frame/Join/Subscribe");
    answerTheStore("Buy");

    vip = player.must("vip");
    EXPECT_TRUE(vip.value("member", false)) << vip.dump();
    EXPECT_EQ(vip.value("quantity", ""), "1");
    EXPECT_EQ(vip.value("blockAds", 0), 1);
    EXPECT_TRUE(vip.value("endlessIncome", false));
    ASSERT_TRUE(vip["period"].is_object()) << vip.dump();
    EXPECT_EQ(vip["period"].value("seconds", 0.0), 86400.0);
    const std::optional<json> told = player.dialog("BoxReward");
    ASSERT_TRUE(told.has_value()) << player.story();
    EXPECT_EQ(told->value("title", ""), "Become Vip Member");
    player.closeAllDialogs();

    // A day and an hour away: one day's crystals, and the next day counts from the hour.
    const std::int64_t crystals = player.quantity("Crystal");
    player.restart(86400 + 3600);
    player.wait(1.0);
    EXPECT_EQ(player.quantity("Crystal"), crystals + 10) << player.story();
    vip = player.must("vip");
    EXPECT_TRUE(vip.value("member", false));
    ASSERT_TRUE(vip["period"].is_object()) << vip.dump();
    EXPECT_LT(vip["period"].value("counted", 1e9), 3700.0) << vip.dump();
}

}  // namespace
