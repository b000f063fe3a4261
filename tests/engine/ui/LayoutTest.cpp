/*
 * Checks where the grid, table and wrapping-list components put the children of the object they
 * sit on. Grid and table tests create children, set the component's fields, run a placement and
 * compare local positions in child order. The wrapping-list tests move a scroll view instead and
 * look at which row each of five reused objects stands for. Placement happens either at once
 * through a direct call or during a later frame, so it matters where a test advances frames.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>
#include <vector>

#include "engine/ui/Grid.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Table.hpp"
#include "engine/ui/WrapContent.hpp"
#include "support/UiFixture.hpp"

namespace mubtest {
namespace {

using engine::Arrangement;
using engine::Vec2;

class LayoutTest : public UiFixture {
  protected:
    // Keeps child order and leaves out inactive children, so an index in the result matches a
    // child's index only when all of them are active.
    std::vector<Vec2> positions(const engine::SceneObject& parent) {
        std::vector<Vec2> out;
        for (engine::SceneObject* c : parent.children()) {
            if (c->activeSelf()) out.push_back(c->localPosition().xy());
        }
        return out;
    }
};

// A `perLine` of 0 puts no limit on the line. The pivot (0, 1) makes the first cell the origin,
// with further cells going right and down.
struct GridCase {
    const char* name;
    Arrangement arrangement;
    int perLine;
    Vec2 pivot;
    int count;
    std::vector<Vec2> expected;
};

TEST_F(LayoutTest, GridPlacesChildrenInCellsByArrangementLineLengthAndPivot) {
    const GridCase cases[] = {
        {"one row", Arrangement::Horizontal, 0, {0, 1}, 3, {{0, 0}, {100, 0}, {200, 0}}},
        {"rows of two", Arrangement::Horizontal, 2, {0, 1}, 3, {{0, 0}, {100, 0}, {0, -50}}},
        {"columns of two", Arrangement::Vertical, 2, {0, 1}, 3, {{0, 0}, {0, -50}, {100, 0}}},
        {"centred block",
         Arrangement::Horizontal,
         2,
         {0.5f, 0.5f},
         4,
         {{-50, 25}, {50, 25}, {-50, -25}, {50, -25}}},
        {"bottom-right pivot", Arrangement::Horizontal, 0, {1, 0}, 2, {{-100, 0}, {0, 0}}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto& holder = root(c.name);
        // The far-off starting position makes a child that the grid failed to move show up as a
        // mismatch.
        for (int i = 0; i < c.count; ++i)
            child(holder, "cell", {999, 999});
        auto* grid = holder.addComponent<engine::Grid>();
        grid->arrangement = c.arrangement;
        grid->maxPerLine = c.perLine;
        // The pivot shifts the whole block of cell centres. Two by two cells of 100 x 50 span 100
        // x 50 between centres, so (0.5, 0.5) moves the first from (0, 0) to (-50, 25).
        grid->pivot = c.pivot;
        grid->cellWidth = 100;
        grid->cellHeight = 50;
        grid->reposition();
        EXPECT_EQ(positions(holder), c.expected);
    }
}

TEST_F(LayoutTest, GridSkipsInactiveChildrenPlacesOnStartAndWhenAsked) {
    auto& holder = root("grid");
    auto& a = child(holder, "a", {5, 5});
    auto& b = child(holder, "b", {5, 5});
    auto& c = child(holder, "c", {5, 5});
    auto* grid = holder.addComponent<engine::Grid>();
    grid->cellWidth = 10;
    int placed = 0;
    grid->onReposition.add([&] { ++placed; });
    // Switched off before the first frame, so the starting placement gives `b` no cell and `c`
    // takes the second one at x = 10.
    b.setActive(false);
    frames();  // the grid places its children when it starts
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(a.localPosition().x, 0.0f);
    EXPECT_EQ(c.localPosition().x, 10.0f);
    b.setActive(true);
    grid->repositionLater();
    // The request only marks the grid; `c` keeps its old place until the next frame makes room for
    // `b`.
    EXPECT_EQ(c.localPosition().x, 10.0f);
    frames();
    EXPECT_EQ(b.localPosition().x, 10.0f);
    EXPECT_EQ(c.localPosition().x, 20.0f);
    EXPECT_FALSE(grid->repositionPending());
}

TEST_F(LayoutTest, TableStacksChildrenOfDifferentSizesWithoutGapsOrOverlaps) {
    auto& holder = root("table");
    widget(holder, "tall", {0, 0}, {300, 100});
    widget(holder, "short", {0, 0}, {200, 50});
    auto& nested = child(holder, "nested");
    widget(nested, "inner", {10, -20}, {100, 200});  // content off its object's centre
    auto* table = holder.addComponent<engine::Table>();
    table->spacing = {0, 10};
    table->reposition();
    // The nested cell starts at y = -170 and its content is 200 high, so the content's centre
    // belongs at (50, -270). That content sits at (10, -20) inside its object, which puts the
    // object itself at (40, -250).
    EXPECT_EQ(positions(holder), (std::vector<Vec2>{{150, -50}, {100, -135}, {40, -250}}));
    // Every cell's top is right below the previous one's bottom, 10 apart.
    EXPECT_FLOAT_EQ(holder.find("short")->getComponent<engine::Widget>()->worldRect().top(), -110);
    EXPECT_FLOAT_EQ(holder.find("nested/inner")->getComponent<engine::Widget>()->worldRect().top(),
                    -170);
}

TEST_F(LayoutTest, TableColumnsTakeTheWidestAndRowsTheTallest) {
    auto& holder = root("table");
    widget(holder, "a", {0, 0}, {100, 40});
    widget(holder, "b", {0, 0}, {50, 60});
    widget(holder, "c", {0, 0}, {80, 10});
    auto* table = holder.addComponent<engine::Table>();
    table->columns = 2;
    table->direction = engine::Table::Direction::Up;
    table->reposition();
    // Columns 100 and 50 wide; rows 60 and 10 high, the first at the bottom going up.
    EXPECT_EQ(positions(holder), (std::vector<Vec2>{{50, 20}, {125, 30}, {40, 65}}));
}

// Five row objects show a 50-row list in a 400 x 300 window; rows are 100 apart.
class WrapContentTest : public UiFixture {
  protected:
    engine::SceneObject* view = nullptr;
    engine::ScrollView* scroll = nullptr;
    engine::SceneObject* list = nullptr;
    engine::WrapContent* wrap = nullptr;
    std::vector<engine::SceneObject*> rows;
    std::vector<std::pair<int, int>> bindings;  // (slot, row) as reported

    void SetUp() override {
        view = &root("view");
        panel(*view).setClipRect({0, 0}, {400, 300});
        scroll = view->addComponent<engine::ScrollView>();
        // With the list at y = 100, row 0 reaches from 50 to 150 and its top edge meets the top of
        // the 300-high window.
        list = &child(*view, "list", {0, 100});
        for (int i = 0; i < 5; ++i) {
            // The rows start stacked on one spot; spreading them out is left to the wrapping
            // component.
            rows.push_back(&touchable(*list, "row" + std::to_string(i), {0, 0}, {400, 100}));
        }
        wrap = list->addComponent<engine::WrapContent>();
        wrap->itemSize = 100;
        // Rows further down have lower numbers, so 50 rows run from 0 to -49.
        wrap->minIndex = -49;
        wrap->maxIndex = 0;
        // Has to be set before the frames below, because the first bindings are reported when the
        // component starts.
        wrap->onInitializeItem = [this](engine::SceneObject& item, int slot, int row) {
            EXPECT_EQ(&item, rows[static_cast<std::size_t>(slot)]);
            bindings.emplace_back(slot, row);
        };
        frames();
    }
    // Returns the rows the items show now.
    std::set<int> shown() const {
        std::set<int> out;
        for (engine::SceneObject* r : rows)
            out.insert(wrap->realIndexOf(*r));
        return out;
    }
};

TEST_F(WrapContentTest, StartBindsEachItemToItsRow) {
    EXPECT_EQ(bindings,
              (std::vector<std::pair<int, int>>{{0, 0}, {1, -1}, {2, -2}, {3, -3}, {4, -4}}));
    EXPECT_EQ(wrap->itemAt(-2), rows[2]);
    EXPECT_EQ(wrap->realIndexOf(*view), INT_MIN);
}

TEST_F(WrapContentTest, ScrollingReusesTheSameObjectsForTheRowsInView) {
    bindings.clear();
    // Row r is centred at 100 + 100r + 1000 in the window, which is 0 for r = -11.
    scroll->moveRelative({0, 1000});  // the window's centre is now on row -11
    frames();
    EXPECT_EQ(shown(), (std::set<int>{-9, -10, -11, -12, -13}));
    EXPECT_EQ(list->childCount(), 5u);
    for (const auto& [slot, row] : bindings) {
        EXPECT_EQ(wrap->realIndexOf(*rows[static_cast<std::size_t>(slot)]), row);
    }
    // None of the old rows is still in view, so each of the five objects is bound again, exactly
    // once and straight to its final row.
    EXPECT_EQ(bindings.size(), 5u);
    // Each item sits where its row belongs.
    EXPECT_FLOAT_EQ(wrap->itemAt(-11)->localPosition().y, -1100.0f);

    scroll->moveRelative({0, -1000});
    frames();
    EXPECT_EQ(shown(), (std::set<int>{0, -1, -2, -3, -4}));
}

TEST_F(WrapContentTest, RowsOutsideTheRangeAreNeverShownAndTheScrollStopsAtTheEnd) {
    scroll->scrollToEnd();
    frames();
    // The window's centre is on row -48 here, and two rows either side would include -50. The
    // range forbids that, so the fifth object shows -45 instead.
    EXPECT_EQ(shown(), (std::set<int>{-45, -46, -47, -48, -49}));
    // The last row's bottom edge is on the window's.
    const engine::Rect last = wrap->itemAt(-49)->getComponent<engine::Widget>()->worldRect();
    EXPECT_NEAR(last.bottom(), -150.0f, 0.01f);
    scroll->moveRelative({0, 500});
    frames(120);
    // `last` is a copy taken before the pull, so this compares the row's place then with its place
    // after springing back.
    EXPECT_NEAR(last.bottom(),
                wrap->itemAt(-49)->getComponent<engine::Widget>()->worldRect().bottom(), 0.01f);
    EXPECT_EQ(wrap->itemAt(-50), nullptr);
}

TEST_F(WrapContentTest, AnEndlessListKeepsWrappingBothWays) {
    // Equal limits switch the range off, so rows above 0 can appear: 100 + 100r - 2000 is 0 for r
    // = 19.
    wrap->minIndex = wrap->maxIndex = 0;
    scroll->moveRelative({0, -2000});  // the window's centre is now on row 19
    frames();
    EXPECT_EQ(shown(), (std::set<int>{17, 18, 19, 20, 21}));
    frames(60);
    EXPECT_EQ(shown(), (std::set<int>{17, 18, 19, 20, 21}));  // no end to spring back from
}

}  // namespace
}  // namespace mubtest
