/*
 * Supplies the arithmetic behind level-defined values for each unit kind: integers, floats,
 * amounts as text and price lists. The getUnit template picks the rule: the step rule calls
 * getStepConstrainEachLevel once, while an accumulating table calls addGrowth for one level after
 * another and finally for startUnit. Integers saturate, amounts go through BigAmount and come back
 * as plain digits, and prices merge by group and then by item. The quantity arithmetic of
 * ItemWithQuantity is defined here too, since scaling and merging prices rest on it.
 */
#include "economy/UnitDefineLevel.hpp"

#include <limits>

#include "economy/BigAmount.hpp"
#include "economy/UnitDefineLevelAmount.hpp"

namespace Mub {

namespace {

std::int32_t clampToInt32(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

// Returns the limit an overflowing result ran past, after the sign of the exact result.
std::int64_t saturated(bool positive) {
    return positive ? std::numeric_limits<std::int64_t>::max()
                    : std::numeric_limits<std::int64_t>::min();
}

std::int64_t addSaturated(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // A sum can overflow only when both operands have the same sign, so the sign of `a` alone
    // tells which limit was passed.
    if (__builtin_add_overflow(a, b, &sum)) return saturated(a > 0);
    return sum;
}

std::int64_t mulSaturated(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    // An overflowing product has no zero operand, so equal signs mean the exact result was
    // positive.
    if (__builtin_mul_overflow(a, b, &product)) return saturated((a > 0) == (b > 0));
    return product;
}

}  // namespace

// A 32-bit product of two 32-bit values always fits in 64 bits, so the int variant computes
// wide and clamps once.
std::int32_t UnitDefineLevelInt::getStepConstrainEachLevel(int level) const {
    return clampToInt32(static_cast<std::int64_t>(startUnit) +
                        static_cast<std::int64_t>(level) * stepUnit);
}

std::int32_t UnitDefineLevelInt::addGrowth(const std::int32_t& a, const std::int32_t& b) const {
    return clampToInt32(static_cast<std::int64_t>(a) + b);
}

std::int64_t UnitDefineLevelLong::getStepConstrainEachLevel(int level) const {
    // Each step saturates on its own, so the addition never receives a wrapped product.
    return addSaturated(startUnit, mulSaturated(level, stepUnit));
}

std::int64_t UnitDefineLevelLong::addGrowth(const std::int64_t& a, const std::int64_t& b) const {
    return addSaturated(a, b);
}

float UnitDefineLevelFloat::getStepConstrainEachLevel(int level) const {
    return startUnit + stepUnit * static_cast<float>(level);
}

float UnitDefineLevelFloat::addGrowth(const float& a, const float& b) const {
    return a + b;
}

UnitDefineLevelStringBigNumber::UnitDefineLevelStringBigNumber() {
    // A default string is empty, and getUnit returns startUnit untouched when the table is empty;
    // "0" keeps that answer a readable amount.
    startUnit = "0";
    stepUnit = "0";
}

std::string UnitDefineLevelStringBigNumber::getStepConstrainEachLevel(int level) const {
    // With startUnit "1.5K" and stepUnit "500", level 2 gives "2500".
    return (amountFromText(startUnit) + amountFromText(stepUnit) * BigAmount(level)).toString();
}

std::string UnitDefineLevelStringBigNumber::addGrowth(const std::string& a,
                                                      const std::string& b) const {
    return (amountFromText(a) + amountFromText(b)).toString();
}

std::vector<ItemWithQuantity> UnitDefineLevelPaymentWay::mergerItemQuantity(
    const std::vector<ItemWithQuantity>& x, const std::vector<ItemWithQuantity>& y) {
    std::vector<ItemWithQuantity> merged = x;
    for (const ItemWithQuantity& line : y) {
        bool added = false;
        for (ItemWithQuantity& existing : merged) {
            // Items match by catalogue pointer, so two lines without an item also match each
            // other. Only the first match in the list grows; 100 of an item plus 50 of the same
            // makes one line of 150.
            if (existing.item == line.item) {
                existing.addQuantity(line.quantity);
                added = true;
                break;
            }
        }
        if (!added) merged.push_back(line);
    }
    return merged;
}

std::vector<PaymentWay> UnitDefineLevelPaymentWay::addGrowth(
    const std::vector<PaymentWay>& a, const std::vector<PaymentWay>& b) const {
    std::vector<PaymentWay> merged;
    // Ways of `a` pass through the same merge as those of `b`, so a group repeated inside one list
    // is also joined into its first occurrence.
    auto mergeWay = [&merged](const PaymentWay& way) {
        for (PaymentWay& existing : merged) {
            if (existing.groupID == way.groupID) {
                existing.exchangeItems =
                    mergerItemQuantity(existing.exchangeItems, way.exchangeItems);
                return;
            }
        }
        merged.push_back(way);
    };
    for (const PaymentWay& way : a)
        mergeWay(way);
    for (const PaymentWay& way : b)
        mergeWay(way);
    return merged;
}

std::vector<PaymentWay> UnitDefineLevelPaymentWay::getStepConstrainEachLevel(int level) const {
    // Works on a copy because Mul rewrites the quantity in place and stepUnit must keep its
    // per-level amounts for the next call. At level 0 the lines stay in the price with quantity
    // "0".
    std::vector<PaymentWay> scaled = stepUnit;
    for (PaymentWay& way : scaled) {
        for (ItemWithQuantity& line : way.exchangeItems)
            line.Mul(level);
    }
    // The order matters: where both lists hold the same item, the step line's payment kind is the
    // one kept.
    return addGrowth(scaled, startUnit);
}

// Changes this line as well as returning the text, which mergerItemQuantity relies on when it
// ignores the result. "1.5K" plus "500" is stored as "2000".
std::string ItemWithQuantity::addQuantity(const std::string& add) {
    quantity = (amountFromText(quantity) + amountFromText(add)).toString();
    return quantity;
}

std::string ItemWithQuantity::Mul(std::int64_t n) {
    quantity = (amountFromText(quantity) * BigAmount(n)).toString();
    return quantity;
}

}  // namespace Mub
