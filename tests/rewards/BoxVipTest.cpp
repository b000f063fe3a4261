// The VIP box: a store subscription that makes the player a member (one VIP item, set and not
// added), which starts the VIP module; and ItemVip, which tells objects whether the player is
// a member once the game is ready.

#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "rewards/BoxVip.hpp"
#include "rewards/ItemVip.hpp"
#include "rewards/RewardFixture.hpp"
#include "rewards/VipDialogs.hpp"
#include "support/CaseName.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace {

using Mub::GameManager;

// The owned amount of "Vip" is what makes a member. Some tests change it through the store with
// subscribe(); others set it directly, to check that the box, the HUD button and ItemVip follow
// the amount alone.
class BoxVipTest : public mubtest::RewardFixture {
  protected:
    BoxVipTest() {
        // The product is set before the dialogs are built, so its price is known by the time the
        // box shows it.
        store().setProducts(
            {{"vip", engine::ProductKind::Subscription, "VIP membership (weekly)", "$4.99"}});
        Mub::buildVipDialogs(ui());
        frames(3);
    }
    Mub::BoxVip& box() { return *engine().findObjectOfType<Mub::BoxVip>(true); }
    void subscribe(bool bought) {
        store().setAutoOutcome(bought);
        box().show();
        frames(2);
        box().subscription();
        frames(3);
    }
    std::string text(const engine::Ref<engine::Label>& label) { return label->text(); }
    // Walks the path one name at a time: "Frame/Join/Subscribe" is looked up as Frame, then Join
    // below it, then Subscribe. Returns null as soon as a name isn't found; among children of
    // equal name the last wins.
    engine::SceneObject* under(engine::SceneObject& root, const std::string& path) {
        engine::SceneObject* at = &root;
        std::size_t from = 0;
        while (at != nullptr && from <= path.size()) {
            const std::size_t slash = path.find('/', from);
            // At the last name `slash` is npos, so the length is far too large and substr cuts it
            // at the end of the string.
            const std::string name = path.substr(from, slash - from);
            engine::SceneObject* next = nullptr;
            for (engine::SceneObject* child : at->children()) {
                if (child->name() == name) next = child;
            }
            at = next;
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        return at;
    }
    // A path that leads nowhere counts as not shown. activeInHierarchy takes the parents into
    // account, so an active object under a hidden one isn't shown either.
    bool shown(const std::string& path) {
        engine::SceneObject* object = under(box().gameObject(), path);
        return object != nullptr && object->activeInHierarchy();
    }
};

TEST_F(BoxVipTest, SubscribingMakesOneMembershipAndStartsTheVip) {
    subscribe(true);
    EXPECT_EQ(owned("Vip"), "1");
    EXPECT_TRUE(GameManager::isDirty());
    EXPECT_EQ(GameManager::loadSetting<int>("BlockADS", 0), 1);
    EXPECT_FLOAT_EQ(GameManager::loadSetting<float>("BonusCrystal", 0.0f), 0.2f);
    const Mub::TimeCounterInfo* period = database().getTime("vip");
    ASSERT_NE(period, nullptr);
    // One day in seconds (24 x 3600), while the income boost below is filed with -1 instead of a
    // length.
    EXPECT_EQ(period->destinyIfHave, 86400.0);
    const Mub::TimeCounterInfo* income = database().getTime("[SuperInCome]2");
    ASSERT_NE(income, nullptr);
    EXPECT_EQ(income->destinyIfHave, -1.0);
    // The player is told, and the box is done.
    EXPECT_TRUE(open(reward().container));
    EXPECT_EQ(reward().titlelbl->text(), "Become Vip Member");
    ASSERT_EQ(reward().datas.size(), 1u);
    EXPECT_EQ(reward().datas[0].itemReward.item->itemID, "Vip");
    EXPECT_EQ(reward().datas[0].itemReward.quantity, "1");
    frames(30);
    EXPECT_FALSE(open(box().container));

    // A second subscription keeps one membership and blocks the advertisements no more.
    reward().container->close();
    frames(30);
    subscribe(true);
    // Here setting differs from adding: adding would give 2 memberships, and a crystal bonus of
    // 0.4 below.
    EXPECT_EQ(owned("Vip"), "1");
    EXPECT_EQ(GameManager::loadSetting<int>("BlockADS", 0), 1);
    EXPECT_FLOAT_EQ(GameManager::loadSetting<float>("BonusCrystal", 0.0f), 0.2f);
}

TEST_F(BoxVipTest, ACancelledSubscriptionChangesNothing) {
    subscribe(false);
    EXPECT_EQ(owned("Vip"), "0");
    EXPECT_EQ(GameManager::loadSetting<int>("BlockADS", 0), 0);
    EXPECT_EQ(database().getTime("vip"), nullptr);
    // A refusal must end the request as well, and it leaves the box open where a completed
    // purchase closes it.
    EXPECT_FALSE(box().subscribing());
    EXPECT_TRUE(open(box().container));
    EXPECT_FALSE(open(reward().container));
}

TEST_F(BoxVipTest, TheBoxPromisesWhatTheMembershipGivesAndAMemberSeesItRun) {
    box().show();
    frames(3);
    // The 20% matches the 0.2 saved as BonusCrystal, and the price below is the store's "$4.99"
    // with the period added.
    EXPECT_EQ(text(box().percent), "+20% crystals in every pack");
    EXPECT_EQ(text(box().addDiamond), "10 free crystals every day");
    EXPECT_EQ(text(box().factor), "x2 income, all the time");
    EXPECT_EQ(text(box().price), "$4.99 a week");
    EXPECT_TRUE(shown("Frame/Join/Subscribe")) << "no subscribe button for a non-member";
    EXPECT_FALSE(shown("Frame/Join/Member"));

    box().container->close();
    frames(30);
    // Membership is set straight in the inventory while the box is closed, so the next show() has
    // to read it afresh.
    record("Vip").setQuantity("1", true);
    box().show();
    frames(3);
    EXPECT_FALSE(shown("Frame/Join/Subscribe"));
    EXPECT_TRUE(shown("Frame/Join/Member"));
}

TEST_F(BoxVipTest, TheHudsVipButtonShowsOpensTheBoxAndGlowsForAMember) {
    engine::SceneObject* button = hud().btnVip.get();
    ASSERT_NE(button, nullptr);
    frames(2);
    EXPECT_TRUE(button->activeInHierarchy());
    engine::SceneObject* glow = under(*button, "MemberGlow");
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->activeSelf());
    button->getComponent<engine::Button>()->onClick();
    frames(2);
    EXPECT_TRUE(open(box().container));

    // Without a restart: the button's look follows the subscription.
    record("Vip").setQuantity("1", true);
    // Nothing is reopened or rebuilt here: one frame has to be enough for the button to see the
    // new amount.
    frames(1);
    EXPECT_TRUE(glow->activeSelf());
}

struct ItemVipCase {
    const char* name;
    bool member;
};

class ItemVipTest : public BoxVipTest, public ::testing::WithParamInterface<ItemVipCase> {};

TEST_P(ItemVipTest, TellsOnlyOnceTheGameIsReady) {
    if (GetParam().member) record("Vip").setQuantity("1", true);
    int exist = 0;
    int none = 0;
    // The dirty state must be in place before the badge is activated, since it is what keeps the
    // game from counting as ready.
    GameManager::addDirtyState("Main");
    engine::SceneObject* badge = ui().createChild("Badge");
    // The badge stays inactive until both listeners are attached; otherwise the component could
    // speak before they were there to hear it.
    badge->setActive(false);
    auto* vip = badge->addComponent<Mub::ItemVip>();
    vip->onExistVip.add([&exist] { ++exist; });
    vip->onNoVip.add([&none] { ++none; });
    badge->setActive(true);
    frames(5);
    EXPECT_EQ(exist + none, 0) << "told before the game was ready";

    GameManager::removeDirtyState("Main");
    frames(2);
    // Exactly one of the two events fires, and once: a member gets 1 and 0, a non-member 0 and 1.
    EXPECT_EQ(exist, GetParam().member ? 1 : 0);
    EXPECT_EQ(none, GetParam().member ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Vip, ItemVipTest,
                         ::testing::Values(ItemVipCase{"member", true},
                                           ItemVipCase{"notAMember", false}),
                         mubtest::CaseName());

}  // namespace
