// Level-defined values: both rules for every unit type, and the merge of payment lists.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "data/catalogue/BaseItemGame.hpp"
#include "economy/UnitDefineLevel.hpp"

namespace Mub {
namespace {

using Algorithm = AlgrothimPriceItem;

// Pins down how a value grows with a level. The step rule gives start plus step times level. The
// table rule either adds up, for each level from 1 to the one asked, the row in force at that
// level, or, when marked as specified, answers that row's value alone. A parameterised suite runs
// the integer cases, plain tests repeat the rules for the wider, fractional and big-number types,
// and a fixture covers payment lists, where adding means merging ways and items.
struct IntCase {
    const char* name;
    Algorithm algorithm;
    bool specified;
    int start;
    int step;
    std::vector<SpecifiedLevelStepUnitInt> table;
    int level;
    int expected;
};

class IntLevelTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntLevelTest, AnswersTheValueAtTheLevel) {
    const IntCase& c = GetParam();
    UnitDefineLevelInt value;
    value.algrothimTypeUpgrade = c.algorithm;
    value.isSpecifiedUnit = c.specified;
    value.startUnit = c.start;
    value.stepUnit = c.step;
    value.unitDefines = c.table;
    EXPECT_EQ(value.getUnit(c.level), c.expected);
}

// Each row is a first level and a value, in force until the next row starts. Here levels 1 to 4
// carry 2 and levels from 5 on carry 10.
const std::vector<SpecifiedLevelStepUnitInt> kTwoRows{{1, 2}, {5, 10}};
// Levels 0 to 2 come before the only row, which shows what happens when no row applies yet.
const std::vector<SpecifiedLevelStepUnitInt> kFromThree{{3, 5}};
constexpr Algorithm kStep = Algorithm::StepConstrainEachLevel;
constexpr Algorithm kTable = Algorithm::ConstrainDefineFromeSpecifiedLevel;
// Results that would leave the 32-bit range stop at these limits instead of wrapping round.
constexpr int kMax = std::numeric_limits<std::int32_t>::max();
constexpr int kMin = std::numeric_limits<std::int32_t>::min();

// With start 10 and kTwoRows, accumulating to level 3 gives 10 + 3 * 2 = 16, and to level 6 gives
// 10 + 4 * 2 + 2 * 10 = 38. The specified form ignores the start: level 6 answers 10, and a level
// before the first row answers 0. An empty table answers the start in both forms. A negative level
// goes below the start under the step rule, 100 - 2 * 25 = 50, but accumulates nothing under the
// table rule.
INSTANTIATE_TEST_SUITE_P(
    Rules, IntLevelTest,
    ::testing::Values(
        IntCase{"StepLevel4", kStep, false, 100, 25, {}, 4, 200},
        IntCase{"StepLevel0", kStep, false, 100, 25, {}, 0, 100},
        IntCase{"StepIgnoresTable", kStep, false, 100, 25, kTwoRows, 2, 150},
        IntCase{"StepNegativeLevel", kStep, false, 100, 25, {}, -2, 50},
        IntCase{"StepSaturatesHigh", kStep, false, 1, kMax, {}, 3, kMax},
        IntCase{"StepSaturatesLow", kStep, false, -1, kMax, {}, -3, kMin},
        IntCase{"EmptyTableIsStart", kTable, false, 7, 0, {}, 9, 7},
        IntCase{"EmptySpecifiedTableIsStart", kTable, true, 7, 0, {}, 9, 7},
        IntCase{"AccumulateLevel0", kTable, false, 10, 0, kTwoRows, 0, 10},
        IntCase{"AccumulateLevel3", kTable, false, 10, 0, kTwoRows, 3, 16},
        IntCase{"AccumulateLevel6", kTable, false, 10, 0, kTwoRows, 6, 38},
        IntCase{"AccumulateNegativeLevel", kTable, false, 10, 0, kTwoRows, -4, 10},
        IntCase{"AccumulateBelowFirstRow0", kTable, false, 1, 0, kFromThree, 0, 1},
        IntCase{"AccumulateBelowFirstRow2", kTable, false, 1, 0, kFromThree, 2, 1},
        IntCase{"AccumulateAtFirstRow", kTable, false, 1, 0, kFromThree, 3, 6},
        IntCase{"AccumulateAfterFirstRow", kTable, false, 1, 0, kFromThree, 4, 11},
        IntCase{"AccumulateSaturates", kTable, false, kMax - 1, 0, kFromThree, 4, kMax},
        IntCase{"SpecifiedLevel3", kTable, true, 10, 0, kTwoRows, 3, 2},
        IntCase{"SpecifiedLevel6", kTable, true, 10, 0, kTwoRows, 6, 10},
        IntCase{"SpecifiedLevel0IsZero", kTable, true, 10, 0, kTwoRows, 0, 0},
        IntCase{"SpecifiedBelowFirstRowIsZero", kTable, true, 10, 0, kFromThree, 2, 0}),
    [](const ::testing::TestParamInfo<IntCase>& param) { return param.param.name; });

TEST(LevelValueTest, TheOtherUnitTypesFollowTheSameRules) {
    UnitDefineLevelLong wide;
    wide.startUnit = 4'000'000'000LL;
    wide.stepUnit = 1'000'000'000LL;
    // No rule is set on this value, so the default one applies, which is the step rule: 4 + 3 * 1
    // thousand million, already too large for 32 bits.
    EXPECT_EQ(wide.getUnit(3), 7'000'000'000LL);
    wide.stepUnit = std::numeric_limits<std::int64_t>::max();
    // Both the product and the sum would overflow 64 bits, so the answer stays at the maximum.
    EXPECT_EQ(wide.getUnit(2), std::numeric_limits<std::int64_t>::max());

    UnitDefineLevelFloat seconds;
    seconds.algrothimTypeUpgrade = kTable;
    seconds.startUnit = 10.0f;
    // Negative rows shorten a duration. The zero row at level 6 ends the decrease, because
    // otherwise the last row would go on applying to all later levels.
    seconds.unitDefines = {{1, -1.0f}, {6, 0.0f}};
    EXPECT_FLOAT_EQ(seconds.getUnit(3), 7.0f);
    // Levels 1 to 5 take off one second each and levels 6 to 40 nothing, so 10 - 5 = 5.
    EXPECT_FLOAT_EQ(seconds.getUnit(40), 5.0f);

    UnitDefineLevelStringBigNumber amount;
    amount.startUnit = "90000000000000000000";
    amount.stepUnit = "5000000000000000000";
    // 90 + 2 * 5 million million million goes past what 64 bits can hold, so the sum has to be
    // done on big numbers, not on a native integer.
    EXPECT_EQ(amount.getUnit(2), "100000000000000000000");
    amount.algrothimTypeUpgrade = kTable;
    amount.unitDefines = {{1, "1"}, {3, "10"}};
    // Levels 1 and 2 add 1 each, levels 3 and 4 add 10 each: 22 on top of the start.
    EXPECT_EQ(amount.getUnit(4), "90000000000000000022");
    amount.isSpecifiedUnit = true;
    EXPECT_EQ(amount.getUnit(0), "0");
    EXPECT_EQ(amount.getUnit(4), "10");

    UnitDefineLevelStringBigNumber shortForm;  // designers write "1.5K"; answers are digits
    shortForm.startUnit = "1.5K";
    shortForm.stepUnit = "1K";
    EXPECT_EQ(shortForm.getUnit(2), "3500");
}

TEST(LevelValueTest, TheCurrentUnitFollowsTheSupplierAndDefaultsToLevelZero) {
    UnitDefineLevelInt value;
    value.startUnit = 100;
    value.stepUnit = 25;
    EXPECT_EQ(value.getCurrentUnit(), value.getUnit(0));

    int level = 2;
    // The lambda reads the local variable by reference, so changing that variable is enough to
    // change the answer, with no second call to setLevel.
    value.setLevel([&level] { return level; });
    EXPECT_EQ(value.getCurrentUnit(), 150);
    level = 4;  // the supplier is asked anew on every call
    EXPECT_EQ(value.getCurrentUnit(), 200);

    // A plain number replaces the supplier. The local level no longer counts, and the answer stays
    // 100 + 1 * 25 = 125.
    value.setLevel(1);
    level = 9;
    EXPECT_EQ(value.getCurrentUnit(), 125);
}

// Payment lists: ways merge by group, items by catalogue entry, in first-seen order.
class PaymentMergeTest : public ::testing::Test {
  protected:
    PaymentMergeTest() {
        coin.itemID = "Coin";
        crystal.itemID = "Crystal";
        ticket.itemID = "TicketSpin";
    }

    // The line keeps a pointer to the item. The three items are fixture members, so they outlive
    // the lists a test builds from them.
    ItemWithQuantity line(const BaseItemGame& item, const char* quantity,
                          TypePayment type = TypePayment::Normal) {
        return ItemWithQuantity{type, &item, quantity};
    }

    // Returns "group:item=quantity,...;" per way, for comparing whole lists at once.
    static std::string describe(const std::vector<PaymentWay>& ways) {
        std::string text;
        for (const PaymentWay& way : ways) {
            text += std::to_string(way.groupID) + ":";
            for (const ItemWithQuantity& entry : way.exchangeItems) {
                text += entry.item->itemID + "=" + entry.quantity;
                // Marks only IAP lines, so a merge that changed the kind of a line would show up
                // in the compared text.
                if (entry.IAP()) text += "(IAP)";
                text += ",";
            }
            text += ";";
        }
        return text;
    }

    BaseItemGame coin;
    BaseItemGame crystal;
    BaseItemGame ticket;
};

TEST_F(PaymentMergeTest, MergesGroupByGroupAndItemByItem) {
    UnitDefineLevelPaymentWay price;
    struct Case {
        const char* name;
        std::vector<PaymentWay> a;
        std::vector<PaymentWay> b;
        const char* expected;
    };
    // The first list sets the order and the kind of each line; the second adds to matching lines
    // and appends the rest. In the first case group 2 becomes 5 + 3 = 8 crystals while group 1
    // passes through. Groups are not sorted by number, which is why group 0 ends up after group 2.
    // The last case adds 1 to the largest unsigned 64-bit value.
    const std::vector<Case> cases{
        {"other group kept, same group added",
         {{1, {line(coin, "100")}}, {2, {line(crystal, "5")}}},
         {{2, {line(crystal, "3")}}},
         "1:Coin=100,;2:Crystal=8,;"},
        {"new item appended to the way",
         {{2, {line(crystal, "5")}}},
         {{2, {line(ticket, "1"), line(crystal, "1")}}},
         "2:Crystal=6,TicketSpin=1,;"},
        {"new group appended after the others",
         {{2, {line(crystal, "5")}}},
         {{0, {line(coin, "7")}}},
         "2:Crystal=5,;0:Coin=7,;"},
        {"kind of the line already there is kept",
         {{3, {line(coin, "1", TypePayment::IAP)}}},
         {{3, {line(coin, "2")}}},
         "3:Coin=3(IAP),;"},
        {"two ways of one group in the first list merge too",
         {{1, {line(coin, "1")}}, {1, {line(coin, "2")}}},
         {},
         "1:Coin=3,;"},
        {"amounts beyond 64 bits",
         {{1, {line(coin, "18446744073709551615")}}},
         {{1, {line(coin, "1")}}},
         "1:Coin=18446744073709551616,;"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(price.addGrowth(c.a, c.b)), c.expected) << c.name;
    }
}

TEST_F(PaymentMergeTest, StepPricesPutStepWaysFirstAndScaleEveryLine) {
    UnitDefineLevelPaymentWay price;
    price.startUnit = {{1, {line(coin, "500")}}, {2, {line(crystal, "2")}}};
    price.stepUnit = {{2, {line(crystal, "1")}}, {1, {line(coin, "250"), line(ticket, "1")}}};
    // The step list is scaled by the level and the start list merged into it, so the order comes
    // from the step list. At level 0 a step-only item stays in the list with quantity 0 instead of
    // vanishing.
    EXPECT_EQ(describe(price.getUnit(0)), "2:Crystal=2,;1:Coin=500,TicketSpin=0,;");
    // Crystal is 4 * 1 + 2, Coin is 4 * 250 + 500, and TicketSpin has no start amount, so it is 4
    // * 1.
    EXPECT_EQ(describe(price.getUnit(4)), "2:Crystal=6,;1:Coin=1500,TicketSpin=4,;");
    // Asking for a price never changes the definition it is computed from.
    EXPECT_EQ(describe(price.stepUnit), "2:Crystal=1,;1:Coin=250,TicketSpin=1,;");
}

TEST_F(PaymentMergeTest, AccumulatedPricesPutStartWaysFirst) {
    UnitDefineLevelPaymentWay price;
    price.algrothimTypeUpgrade = kTable;
    price.startUnit = {{1, {line(coin, "100")}}};
    // Each row holds a whole payment list: one crystal per level from level 1, then 50 coins per
    // level from level 3.
    price.unitDefines = {{1, {{2, {line(crystal, "1")}}}}, {3, {{1, {line(coin, "50")}}}}};
    // No row has been added yet, so group 2 is absent. The step rule would list such an item with
    // quantity 0.
    EXPECT_EQ(describe(price.getUnit(0)), "1:Coin=100,;");
    EXPECT_EQ(describe(price.getUnit(2)), "1:Coin=100,;2:Crystal=2,;");
    // Levels 1 and 2 add a crystal each, levels 3 and 4 add 50 coins each. The later row replaces
    // the earlier one, so the crystals stop at 2.
    EXPECT_EQ(describe(price.getUnit(4)), "1:Coin=200,;2:Crystal=2,;");
}

}  // namespace
}  // namespace Mub
