/*
 * Builds a group of three tabs with a page each, then switches, taps and re-enables it to check
 * which page shows, which tab is pressed and which listeners are told. The build() helper leaves
 * the group off, so a test can still set flags or add listeners; switching it on and running
 * frames makes the first choice. The listeners write into the fixture's counters, and state()
 * condenses pages and tabs into one string for comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.hpp"
#include "engine/ui/Sprite.hpp"
#include "support/UiFixture.hpp"
#include "ui/EventDelegate.hpp"
#include "ui/KepaGroupTab.hpp"
#include "ui/KepaTab.hpp"

namespace mubtest {
namespace {

using KepaEngine::Tools::EventDelegate;
using KepaEngine::Tools::KepaGroupTab;
using KepaEngine::Tools::KepaTab;

class TabsTest : public UiFixture {
  protected:
    static constexpr int kTabs = 3;

    // Builds a group of three tabs along the top and their three pages, left switched off.
    void build(bool delayOnStart = false) {
        auto& holder = root("Tabs");
        holder.setActive(false);
        group = holder.addComponent<KepaGroupTab>();
        group->delayOnStart = delayOnStart;
        for (int i = 0; i < kTabs; ++i) {
            // Tabs are 180 wide and 200 apart, so their areas do not overlap and a tap in the
            // middle of one cannot reach its neighbour.
            engine::SceneObject& t =
                touchable(holder, "Tab" + std::to_string(i), {200.0f * i, 800}, {180, 100});
            t.addComponent<engine::Button>();
            auto* tab = t.addComponent<KepaTab>();
            tab->normalSprite = "UI/TabOff";
            tab->pressedSprite = "UI/TabOn";
            tab->colorNormal = {0.8f, 0.8f, 0.8f, 1.0f};
            // The pictures and colours go to this child, not to the tab object that takes the
            // touches.
            tab->target = &widget<engine::Sprite>(t, "Face", {0, 0}, {180, 100}).gameObject();
            group->groupTab.emplace_back(tab);
            // Tabs and pages are matched by position, so both lists must grow together.
            group->groupLayer.emplace_back(&child(holder, "Page" + std::to_string(i)));
        }
        // The explicit std::function type tells the delegate whether it takes the index. This one
        // receives it; the next is called without arguments.
        group->onChooseIndex.emplace_back(
            std::function<void(int)>([this](int i) { chosen.push_back(i); }));
        group->onChooseIndex.emplace_back(std::function<void()>([this] { ++plainCalls; }));
        group->onInitComplete.add([this] { ++inits; });
    }
    void tapTab(int i) { tap({200.0f * i, 800}); }
    // Returns which pages are shown and which tabs are pressed, as "page|pressed" digits.
    std::string state() const {
        std::string pages;
        std::string pressed;
        for (int i = 0; i < kTabs; ++i) {
            pages += group->groupLayer[i]->activeSelf() ? '1' : '0';
            pressed += group->groupTab[i]->Pressed() ? '1' : '0';
        }
        // After tab 2 is chosen this reads "001|001". The two halves can differ, as when
        // everything is unchosen.
        return pages + "|" + pressed;
    }
    engine::SceneObject& holder() const { return group->gameObject(); }

    KepaGroupTab* group = nullptr;
    std::vector<int> chosen;
    int plainCalls = 0;
    int inits = 0;
};

TEST_F(TabsTest, TheFirstTabIsChosenWhenTheGroupStartsAfterItsDelay) {
    build(true);
    holder().setActive(true);
    frames();
    // One frame has run and the choice is still pending; the second frame brings it.
    EXPECT_EQ(inits, 0) << "the first choice waits a hundredth of a second";
    frames();
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(state(), "100|100");
    EXPECT_EQ(chosen, std::vector<int>{0});
    const KepaTab& first = *group->groupTab[0];
    EXPECT_EQ(first.target->getComponent<engine::Sprite>()->spriteName(), "UI/TabOn");
    EXPECT_EQ(group->groupTab[1]->target->getComponent<engine::Sprite>()->spriteName(),
              "UI/TabOff");
    EXPECT_EQ(group->groupTab[1]->target->getComponent<engine::Widget>()->color(),
              (engine::Color{0.8f, 0.8f, 0.8f, 1.0f}));
}

TEST_F(TabsTest, TappingATabShowsItsPageAndTellsTheDelegatesOnce) {
    build();
    holder().setActive(true);
    frames();
    for (int i = 0; i < 3; ++i) {  // enabling again must not wire the clicks twice
        holder().setActive(false);
        holder().setActive(true);
    }
    // Starting and enabling the group may already have reported choices, so the records are
    // cleared to leave just those of the tap.
    chosen.clear();
    plainCalls = 0;
    tapTab(2);
    EXPECT_EQ(state(), "001|001");
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_EQ(plainCalls, 1);
    EXPECT_EQ(group->currentTab, 2);
}

TEST_F(TabsTest, EnablingAgainReturnsToTheFirstTabOnlyWhenAsked) {
    struct Case {
        const char* name;
        bool isReload;
        bool isLockOnEnable;
        int before;
        int after;
    };
    // `before` is the tab chosen before the group is switched off and on, `after` the one expected
    // then. A reload returns to tab 0 even when the lock is set; without it the tab stays, locked
    // or not.
    const std::vector<Case> cases = {
        {"reload", true, false, 2, 0},
        {"reload beats the lock", true, true, 1, 0},
        {"locked keeps its tab", false, true, 2, 2},
        {"plain keeps a later tab", false, false, 1, 1},
        {"plain on the first tab", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row gets its own group, and `group` points to the newest one, so the old holder is
        // destroyed at the end of the row.
        build();
        group->isReload = c.isReload;
        group->isLockOnEnable = c.isLockOnEnable;
        holder().setActive(true);
        frames();
        group->changeTab(c.before);
        holder().setActive(false);
        holder().setActive(true);
        EXPECT_EQ(group->currentTab, c.after);
        EXPECT_TRUE(group->groupLayer[c.after]->activeSelf());
        holder().destroy();
        frames();
    }
}

TEST_F(TabsTest, UnchoosingEverythingAndChoosingAgain) {
    build();
    int none = 0;
    int any = 0;
    group->onNoneChoosedEvent.add([&] { ++none; });
    group->onAnyChoosed.add([&] { ++any; });
    holder().setActive(true);
    frames();
    group->UnChooseAll();
    EXPECT_EQ(state(), "100|000") << "pages stay as they were";
    EXPECT_EQ(none, 1);
    EXPECT_TRUE(group->noneChoose);
    // The UI variant presses the tab but leaves page 0 showing and does not end the unchosen
    // state.
    group->changeTabUI(1);
    EXPECT_EQ(state(), "100|010");
    EXPECT_EQ(any, 0) << "only a real choice counts";
    group->changeTab(1);
    group->changeTab(2);
    // Two choices give one call, because the event marks the step from nothing chosen to something
    // chosen: changeTab(1) takes it, and changeTab(2) merely moves on.
    EXPECT_EQ(any, 1);
    EXPECT_FALSE(group->noneChoose);
    // With three tabs, index 7 matches none, so every page is hidden and every tab released.
    group->changeTab(7);  // no such tab: nothing shown, nothing pressed, nothing breaks
    EXPECT_EQ(state(), "000|000");
}

TEST_F(TabsTest, ATabHandsItsIndexToADelegateWithOneParameter) {
    build();
    holder().setActive(true);
    frames();
    EventDelegate withIndex(std::function<void(int)>([](int) {}));
    EventDelegate plain(std::function<void()>([] {}));
    group->groupTab[2]->setParrameter(withIndex);
    group->groupTab[2]->setParrameter(plain);
    // The index is stored only in the delegate that takes an int; the plain one keeps its 0.
    EXPECT_EQ(withIndex.parameter, 2);
    EXPECT_EQ(plain.parameter, 0);
}

}  // namespace
}  // namespace mubtest
