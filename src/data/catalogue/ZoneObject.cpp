/*
 * Finds a zone's package by role name; the result points into `packages`.
 */
#include "data/catalogue/ZoneObject.hpp"

namespace Mub {

const PackageInZone* ZoneObject::getPackage(const std::string& id) const {
    for (const PackageInZone& entry : packages) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

}  // namespace Mub
