#include "progression/BoxNewEra.hpp"

#include "ui/UIElement.hpp"

namespace Mub {

void BoxNewEra::show(const std::string&) {}

}  // namespace Mub
