#include "map/ChooseZoneLayer.hpp"

namespace Mub {

void ChooseZoneLayer::show() {}
void ChooseZoneLayer::onChooseZone(const ZoneObject&) {}

}  // namespace Mub
