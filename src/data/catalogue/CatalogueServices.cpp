/*
 * One function-local static, built on first use, holds the hooks; each draw reads it anew, so a
 * later install takes effect.
 */
#include "data/catalogue/CatalogueServices.hpp"

namespace Mub {

CatalogueServices& catalogueServices() {
    static CatalogueServices services;
    return services;
}

int catalogueRandom(int minInclusive, int maxExclusive) {
    const auto& random = catalogueServices().randomRange;
    if (!random || maxExclusive <= minInclusive) return minInclusive;
    return random(minInclusive, maxExclusive);
}

}  // namespace Mub
