/*
 * Checks how a list box turns records into row entries: which entries it reuses, creates, hides or
 * blanks, and how it numbers, layers and places them. The fixture registers a "Row" template and a
 * dialog with a background sprite, then attaches an empty list to the box. Most tests call
 * executeInfos() one or more times and read the result through getActiveItems(), while `items`
 * also counts the hidden entries. The last test leaves the list aside and covers how a dialog
 * class finds or makes its single instance.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/scene/Templates.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "support/UiFixture.hpp"
#include "ui/BaseBox.hpp"
#include "ui/BaseItem.hpp"
#include "ui/BaseNormalBox.hpp"

namespace mubtest {
namespace {

using KepaEngine::Tools::BaseItem;

// A list row: a name label (depth 2), a price label (depth 3) and an icon (depth 5).
class RowEntry : public BaseItem<std::string> {
  public:
    // The children "Name" and "Price" must exist, since the result of find() is used directly;
    // only the label on them is optional.
    void setInfo(const std::string& pInfo) override {
        BaseItem::setInfo(pInfo);
        if (auto* name = gameObject().find("Name")->getComponent<engine::Label>()) {
            name->setText(pInfo);
        }
        if (auto* price = gameObject().find("Price")->getComponent<engine::Label>()) {
            price->setText("$" + pInfo);
        }
    }
};

class RowBox : public KepaEngine::Tools::BaseNormalBox<RowEntry, std::string> {};

// Passes itself as the first template argument, so that Instance() and InstanceRaw() return a
// ShopBox pointer.
class ShopBox : public KepaEngine::Tools::BaseBox<ShopBox, RowEntry, std::string> {};

class BaseNormalBoxTest : public UiFixture {
  protected:
    // The depths are chosen to be traceable: the row parts sit at 2, 3 and 5, all below the
    // background at 7, so an entry has to be lifted to be seen. templateItem must match the name
    // registered here.
    BaseNormalBoxTest() {
        engine.templates().add("Row", [](engine::SceneObject& rowRoot) {
            rowRoot.addComponent<RowEntry>();
            rowRoot.createChild("Name")->addComponent<engine::Label>()->setDepth(2);
            rowRoot.createChild("Price")->addComponent<engine::Label>()->setDepth(3);
            rowRoot.createChild("Icon")->addComponent<engine::Sprite>()->setDepth(5);
        });
        auto& dialog = root("Dialog");
        dialog.addComponent<engine::Sprite>()->setDepth(7);  // the dialog's background
        list = &child(dialog, "List");
        box = dialog.addComponent<RowBox>();
        box->templateItem = "Row";
        box->AttachMent(list);
    }

    // Gives "r0" to "r(n-1)", so a name tells which record an entry shows; zero gives an empty
    // list.
    static std::vector<std::string> records(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i)
            out.push_back("r" + std::to_string(i));
        return out;
    }
    int activeCount() const { return static_cast<int>(box->getActiveItems().size()); }
    static std::string nameOf(const RowEntry& e) {
        return e.gameObject().find("Name")->getComponent<engine::Label>()->text();
    }

    engine::SceneObject* list = nullptr;
    RowBox* box = nullptr;
};

TEST_F(BaseNormalBoxTest, RefreshesReuseEntriesAndCreateOnlyWhatIsMissing) {
    struct Case {
        const char* name;
        bool createItemEmpty;
        int limitItem;
        bool autoExpand;
        std::vector<int> refreshes;  // record counts, one executeInfos each
        int active;                  // after the last refresh
        int made;                    // entries in total
    };
    // In the first case 5 entries are made, 7 more are added for 12 records, and 10 are hidden for
    // the last 2. With empties on, the limit is a minimum and not a cap: 3 records are filled up
    // to 10 entries, but 6 records with a limit of 4 still give 6.
    const std::vector<Case> cases = {
        {"grows then shrinks", false, 10, true, {5, 12, 2}, 2, 12},
        {"filled with empties", true, 10, true, {3}, 10, 10},
        {"more records than the limit", true, 4, true, {6}, 6, 6},
        {"no expansion keeps the entries it has", false, 10, false, {0}, 0, 0},
        {"empty list hides everything", false, 10, true, {4, 0}, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entries outlive a refresh, so the box forgets them and their objects are destroyed, with
        // frames run before the next refresh. Otherwise the `made` count would carry over from the
        // case before.
        box->items.clear();
        for (engine::SceneObject* o : list->children())
            o->destroy();
        frames();
        box->createItemEmpty = c.createItemEmpty;
        box->limitItem = c.limitItem;
        box->autoExpand = c.autoExpand;
        for (int n : c.refreshes)
            box->executeInfos(records(n));
        EXPECT_EQ(activeCount(), c.active);
        EXPECT_EQ(static_cast<int>(box->items.size()), c.made);
    }
}

TEST_F(BaseNormalBoxTest, TwelveAfterFiveReusesTheFiveInOrder) {
    box->executeInfos(records(5));
    // A copy of the pointers, kept to compare with the list after the second refresh.
    std::vector<RowEntry*> first = box->getActiveItems();
    box->executeInfos(records(12));
    const std::vector<RowEntry*> all = box->getActiveItems();
    ASSERT_EQ(all.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        if (i < first.size()) {
            EXPECT_EQ(all[i], first[i]);
        }
        EXPECT_EQ(all[i]->_indexItem, static_cast<int>(i));
        EXPECT_EQ(nameOf(*all[i]), "r" + std::to_string(i));
    }
    // The children of the list are counted too, so an entry created without need would show up
    // here.
    EXPECT_EQ(list->childCount(), 12u);
}

TEST_F(BaseNormalBoxTest, EmptyEntriesAreBlankAndNumberedOn) {
    box->createItemEmpty = true;
    // Gives entries 3 to 6 a name first. The next refresh has 3 records, and without blanking
    // those entries would still read "r3" to "r6".
    box->executeInfos(records(7));  // every entry filled once
    box->executeInfos(records(3));
    const std::vector<RowEntry*> shown = box->getActiveItems();
    ASSERT_EQ(shown.size(), 10u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i]->_indexItem, static_cast<int>(i));
        EXPECT_EQ(nameOf(*shown[i]), i < 3 ? "r" + std::to_string(i) : "") << i;
    }
}

TEST_F(BaseNormalBoxTest, WithoutExpansionOnlyTheExistingEntriesShow) {
    // Expansion is still on here, so 4 entries exist before it is switched off. The second refresh
    // then has 6 records for them: `datas` keeps all 6, though only 4 can show.
    box->executeInfos(records(4));
    box->autoExpand = false;
    box->executeInfos(records(6));
    EXPECT_EQ(activeCount(), 4);
    EXPECT_EQ(box->items.size(), 4u);
    EXPECT_EQ(box->datas.size(), 6u);
}

TEST_F(BaseNormalBoxTest, EntriesDrawAboveTheDialogAndKeepTheirOrder) {
    box->executeInfos(records(1));
    RowEntry& entry = *box->getActiveItems().front();
    const auto depthOf = [&](const char* part) {
        return entry.gameObject().find(part)->getComponent<engine::Widget>()->depth();
    };
    // The lowest part lands one above the background, at 7 + 1 = 8. That lifts it by 6, and the
    // others move by the same amount: 3 becomes 9 and 5 becomes 11.
    EXPECT_EQ(depthOf("Name"), 8);
    EXPECT_EQ(depthOf("Price"), 9);
    EXPECT_EQ(depthOf("Icon"), 11);
}

TEST_F(BaseNormalBoxTest, SetDepthLiftsButNeverLowersAndSkipsARepeat) {
    struct Step {
        int depth;
        std::vector<int> expected;  // Name, Price, Icon
    };
    const std::vector<Step> steps = {
        {10, {10, 11, 13}},  // lowest lands on 10
        {10, {10, 11, 13}},  // same depth again: nothing
        {1, {10, 11, 13}},   // never lowered
        {20, {20, 21, 23}},
    };
    // Made straight from the template and not by the box, so it starts at its own depths 2, 3 and
    // 5. The first step then lifts each part by 8.
    auto* entry = engine.templates().instantiate("Row")->getComponent<RowEntry>();
    for (const Step& s : steps) {
        entry->setDepth(s.depth);
        std::vector<int> got;
        for (const char* part : {"Name", "Price", "Icon"})
            got.push_back(entry->gameObject().find(part)->getComponent<engine::Widget>()->depth());
        EXPECT_EQ(got, s.expected) << "setDepth(" << s.depth << ")";
    }
    // Hidden widgets move with the rest, so showing them later keeps the entry's order.
    entry->gameObject().find("Icon")->setActive(false);
    entry->setDepth(30);
    // The icon stood at 23 when it was hidden; the lift from 20 to 30 adds 10 to it as well.
    EXPECT_EQ(entry->gameObject().find("Icon")->getComponent<engine::Widget>()->depth(), 33);
}

TEST_F(BaseNormalBoxTest, ActionsPassTheRecordAndReusedEntriesCollectThemAgain) {
    std::vector<std::string> bought;
    std::vector<std::string> shown;
    // The actions have to be in place before executeInfos(), because the entries collect them
    // during a refresh. The record arrives as std::any and must hold exactly a std::string, or the
    // cast throws.
    box->actionWithData.resize(2);
    box->actionWithData[0].AddListener(
        [&](const std::any& data) { bought.push_back(std::any_cast<const std::string&>(data)); });
    box->actionWithData[1].AddListener(
        [&](const std::any& data) { shown.push_back(std::any_cast<const std::string&>(data)); });
    box->executeInfos(records(2));
    box->executeInfos(records(2));
    RowEntry& second = *box->getActiveItems()[1];
    // Collected actions add up: two per refresh, after two refreshes, make 4. The calls below
    // still run one action each, so "r1" arrives once in each list.
    EXPECT_EQ(second._onData.size(), 4u);
    second.onExecuteFirst();
    second.onExecuteSecond();
    second.onExecute(7);  // past the actions: nothing
    EXPECT_EQ(bought, std::vector<std::string>{"r1"});
    EXPECT_EQ(shown, std::vector<std::string>{"r1"});
}

TEST_F(BaseNormalBoxTest, AddMoreInfoAppendsTheNextIndex) {
    box->executeInfos(records(3));
    box->addMoreInfo("extra");
    const std::vector<RowEntry*> shown = box->getActiveItems();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[3]->_indexItem, 3);
    EXPECT_EQ(nameOf(*shown[3]), "extra");
}

TEST_F(BaseNormalBoxTest, TheGridPlacesTheShownEntriesAfterEveryRefresh) {
    auto* grid = list->addComponent<engine::Grid>();
    grid->cellHeight = 100;
    // Switched off beforehand to show that a refresh turns the grid back on.
    grid->setEnabled(false);
    box->executeInfos(records(3));
    EXPECT_TRUE(grid->enabled());
    const std::vector<RowEntry*> shown = box->getActiveItems();
    // Only the cell height was set, so the columns use the default width: index 2 at 400 means 200
    // per column.
    EXPECT_FLOAT_EQ(shown[2]->gameObject().localPosition().x, 400.0f);
    box->executeInfos(records(1));
    EXPECT_FLOAT_EQ(shown[0]->gameObject().localPosition().x, 0.0f);
}

TEST_F(BaseNormalBoxTest, ARecyclingListBindsRowsToRecordsAndBlanksRowsWithout) {
    auto* wrap = list->addComponent<engine::WrapContent>();
    wrap->itemSize = 100;
    box->executeInfos(records(4));
    // A recycling list counts downwards from 0, so 4 records span the indices 0 to -3. Index -2
    // therefore stands for record 2, while -9 would be record 9, which does not exist, and the row
    // is blanked.
    EXPECT_EQ(wrap->minIndex, -3);
    RowEntry& first = *box->getActiveItems()[0];
    box->WrapData(first.gameObject(), 0, -2);
    EXPECT_EQ(first._indexItem, 2);
    EXPECT_EQ(nameOf(first), "r2");
    box->WrapData(first.gameObject(), 0, -9);  // an endless list wrapped past the records
    EXPECT_EQ(nameOf(first), "");
}

TEST_F(BaseNormalBoxTest, AnEntryDestroyedFromOutsideIsReplaced) {
    box->executeInfos(records(3));
    box->getActiveItems()[1]->gameObject().destroy();
    // Lets the destruction take effect before the refresh. Afterwards `items` must hold 3 and not
    // 4, so the lost entry may not keep its slot.
    frames();
    box->executeInfos(records(3));
    EXPECT_EQ(activeCount(), 3);
    EXPECT_EQ(box->items.size(), 3u);
}

TEST_F(BaseNormalBoxTest, TheDialogInstanceIsFoundHiddenOrMadeWhenMissing) {
    auto& holder = root("Shop");
    // Switched off before the component is added, so the box never awakes and does not register
    // itself. InstanceRaw() reports only a registered box, while Instance() also searches hidden
    // objects.
    holder.setActive(false);
    ShopBox* hidden = holder.addComponent<ShopBox>();
    EXPECT_EQ(ShopBox::InstanceRaw(), nullptr) << "it has not awoken yet";
    EXPECT_EQ(ShopBox::Instance(), hidden);
    holder.destroy();
    frames();
    EXPECT_EQ(ShopBox::InstanceRaw(), nullptr);
    // With no box left, Instance() creates one on an object named after the class. The repeated
    // call must return that same box and not make a second.
    ShopBox* made = ShopBox::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "ShopBox");
    EXPECT_EQ(ShopBox::Instance(), made);
}

}  // namespace
}  // namespace mubtest
