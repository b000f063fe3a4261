#include "economy/MubUltis.hpp"

#include <cmath>
#include <cstdint>

#include "economy/BigAmount.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/tween/TweenManager.hpp"

namespace Mub {

void MubUltis::KillTween(std::string_view id) {
    engine::Engine* current = engine::Engine::current();
    if (current == nullptr) return;
    // No manager yet means no tween was ever started: nothing to stop, nothing to make.
    if (auto* tweens = current->findExtension<engine::TweenManager>()) {
        if (tweens->isTweening(id)) tweens->killById(id);
    }
}

namespace {

// How a zone's coin prices grow: q per rank (Zone1 has its own curve), g percent per purchase
// once the first b purchases at the base price are used up.
struct ZoneCurve {
    float q = 1.0f;
    int growth = 16;
    int freeCount = 5;
};

ZoneCurve curveOf(std::string_view zone) {
    if (zone == "Zone2") return {4.6f, 40, 3};
    if (zone == "Zone3") return {5.1f, 45, 3};
    if (zone == "Zone4") return {5.6f, 45, 3};
    if (zone == "Zone5") return {6.6f, 50, 2};
    if (zone == "Zone6") return {7.6f, 60, 2};
    return {};
}

BigAmount coinBase(int rank, std::string_view zone, const BigAmount& ownIncome,
                   const BigAmount& firstIncome) {
    if (zone == "Zone1") {
        // The single-precision 2.82 widened to double, as the first zone was balanced with.
        const double growth = std::pow(static_cast<double>(2.82f), rank);
        return BigAmount(560) * BigAmount::fromDouble(std::trunc(growth));
    }
    if (rank <= 0) return ownIncome;
    const float factor = static_cast<float>(std::pow(static_cast<double>(curveOf(zone).q), rank));
    // wholePercent is exactly "x 100 in single precision, truncated, saturating at int32".
    return firstIncome.mulDiv(BigAmount::wholePercent(factor), 100);
}

}  // namespace

BigAmount MubUltis::creaturePrice(int indexWay, int numberBought, int rank, std::string_view zone,
                                  const BigAmount& ownIncome, const BigAmount& firstIncome,
                                  float discount) {
    if (indexWay != 0) {
        const char last = zone.empty() ? '\0' : zone.back();
        const int z = (last >= '0' && last <= '9') ? last - '0' : 0;
        const std::int64_t price = 3LL * z - 2 + numberBought / 10 + rank / 2;
        // A zone ID that does not end in 1..9 would give a price below zero, which would pay
        // the player for buying: such a price is free instead.
        return BigAmount(price < 0 ? 0 : price);
    }
    const ZoneCurve curve = curveOf(zone);
    BigAmount price = coinBase(rank, zone, ownIncome, firstIncome);
    if (numberBought >= curve.freeCount) {
        price += price;  // the first purchase past the free ones costs double
        for (int raise = curve.freeCount + 1; raise <= numberBought; ++raise)
            price += price.mulDiv(curve.growth, 100);
    }
    price = price.mulDiv(BigAmount::wholePercent(1.0f - discount), 100);
    return price.sign() < 0 ? BigAmount(0) : price;
}

}  // namespace Mub
