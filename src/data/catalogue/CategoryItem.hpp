#pragma once

// The kinds of catalogue entries and the flags that change how an owned quantity behaves.

#include <string_view>

namespace Mub {

// What an entry is for the inventory.
enum class CategoryItem {
    NONE = 0,              // not an inventory item (zones, maps, missions)
    COMMON = 1,            // stackable, one owned record per item (coins, crystals, boosters...)
    CREATURE = 2,          // a creature kind; owned creatures are instances on the map pages
    PACKAGE_CREATURE = 3,  // a package placed on a page holding a creature (an egg)
};

// Flags of an entry; combine with | and test with hasAttribute.
enum class AttributeItem : int {
    None = 0,
    RestoreAble = 1,  // the quantity comes back over time
    Limit = 2,        // the quantity is capped by limitInInventory
    LimitLevel = 4,
    Everything = 7,
};

constexpr AttributeItem operator|(AttributeItem a, AttributeItem b) {
    return static_cast<AttributeItem>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr AttributeItem operator&(AttributeItem a, AttributeItem b) {
    return static_cast<AttributeItem>(static_cast<int>(a) & static_cast<int>(b));
}

// Tells whether every flag of `flag` is set in `set`.
constexpr bool hasAttribute(AttributeItem set, AttributeItem flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag) &&
           flag != AttributeItem::None;
}

// Returns the catalogue spelling of a category ("COMMON"...).
std::string_view categoryName(CategoryItem category);

}  // namespace Mub
