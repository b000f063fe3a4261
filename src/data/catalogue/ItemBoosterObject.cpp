/*
 * Reaches the booster kinds through optional catalogue services: without one, running does
 * nothing; the text also falls back when the service gives none.
 */
#include "data/catalogue/ItemBoosterObject.hpp"

namespace Mub {

std::string ItemBoosterObject::getContent() const {
    const auto& describe = catalogueServices().describeBooster;
    if (describe) {
        if (std::optional<std::string> text = describe(*this)) return *text;
    }
    return BaseItemGame::getContent();
}

void ItemBoosterObject::executeBooster() const {
    const auto& execute = catalogueServices().executeBooster;
    if (execute) execute(*this);
}

}  // namespace Mub
