/*
 * Maps each category to its catalogue spelling; the switch has no default, so a value outside the
 * enumerators ends as "NONE".
 */
#include "data/catalogue/CategoryItem.hpp"

namespace Mub {

std::string_view categoryName(CategoryItem category) {
    switch (category) {
        case CategoryItem::NONE:
            return "NONE";
        case CategoryItem::COMMON:
            return "COMMON";
        case CategoryItem::CREATURE:
            return "CREATURE";
        case CategoryItem::PACKAGE_CREATURE:
            return "PACKAGE_CREATURE";
    }
    return "NONE";
}

}  // namespace Mub
