/*
 * Draws the contents of the package kinds that depend on chance, on the zone's income or on the
 * unlocked creatures, and words the preview text for two of them. Each extraItems call works out
 * its lines afresh, so two calls may differ; ItemPackage::ExtractHere is what holds one result
 * steady between showing and claiming. Amounts arrive as text, become BigAmount for the arithmetic
 * and go back to text in the returned lines.
 */
#include "data/catalogue/ItemPackage.hpp"

#include <algorithm>

#include "data/catalogue/CreatureItem.hpp"
#include "economy/BigAmount.hpp"
#include "economy/UnitDefineLevelAmount.hpp"

namespace Mub {

namespace {

BigAmount zoneGrowth() {
    const auto& growth = catalogueServices().totalGoldGrowthCurrentZone;
    return growth ? amountFromText(growth()) : BigAmount();
}

}  // namespace

std::vector<ItemWithQuantity> ItemPackageRandomInfo::extraItems() const {
    std::vector<ItemWithQuantity> lines;
    lines.reserve(items.size());
    for (const ItemWithQuantityRamdom& entry : items) {
        const BigAmount from = amountFromText(entry.quantityFrom);
        const BigAmount to = amountFromText(entry.quantityTo);
        const int r = catalogueRandom(0, 100);
        ItemWithQuantity line;
        line.item = entry.item;
        // Multiplying before dividing keeps the fraction in whole numbers: from 100 to 200 with r
        // = 25 gives 100 + 100 * 25 / 100 = 125, whereas 25 / 100 alone would be 0. As r stops at
        // 99, a `to` above `from` is never reached.
        line.quantity = (from + (to - from) * BigAmount(r) / BigAmount(100)).toString();
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string ItemPackageRandomInfo::getContent() const {
    std::string text;
    for (const ItemWithQuantityRamdom& entry : items) {
        text +=
            amountShortText(entry.quantityFrom) + " -> " + amountShortText(entry.quantityTo) + " ";
    }
    return text;
}

std::vector<ItemWithQuantity> ItemPackageGoldInfo::extraItems() const {
    int seconds = secAFK;
    if (isRandom) {
        // Equal bounds skip the draw, because the half-open range would be empty.
        seconds = secAFKRandom.x == secAFKRandom.y
                      ? secAFKRandom.x
                      : catalogueRandom(secAFKRandom.x, secAFKRandom.y);
    }
    ItemWithQuantity line;
    line.item = coin;
    line.quantity = (zoneGrowth() * BigAmount(seconds)).toString();
    return {line};
}

std::string ItemPackageGoldInfo::getContent() const {
    // Uses the income at the time of the call, so the text can differ from lines drawn and cached
    // earlier.
    const BigAmount growth = zoneGrowth();
    if (isRandom) {
        return amountShortText((growth * BigAmount(secAFKRandom.x)).toString()) + " -> " +
               amountShortText((growth * BigAmount(secAFKRandom.y)).toString());
    }
    return (growth * BigAmount(secAFK)).toString();
}

std::vector<ItemWithQuantity> ItemPackageRandomCreatureInfo::extraItems() const {
    // The draw includes y: a range (2, 5) may give any of 2, 3, 4 or 5.
    const int index = catalogueRandom(indexRamdom.x, indexRamdom.y + 1);
    const CreatureItem* creature = getCreatureDown(index);
    if (creature == nullptr) return {};
    ItemWithQuantity line;
    line.item = creature;
    line.quantity = "1";
    return {line};
}

const CreatureItem* ItemPackageRandomCreatureInfo::getCreatureDown(int index) {
    const auto& unlocked = catalogueServices().unlockedChainOfChosenZone;
    if (!unlocked) return nullptr;
    const std::vector<const CreatureItem*> chain = unlocked();
    if (chain.empty()) return nullptr;
    const long last = static_cast<long>(chain.size()) - 1;
    // A chain of 6 has last = 5: index 2 gives position 3, while index 9 gives -4, which is raised
    // to 0, the first kind.
    const long position = std::clamp(last - static_cast<long>(index), 0L, last);
    return chain[static_cast<std::size_t>(position)];
}

}  // namespace Mub
