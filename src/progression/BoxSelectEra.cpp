#include "progression/BoxSelectEra.hpp"

namespace Mub {

void BoxSelectEra::show(const std::vector<const CreatureItem*>&) {}

}  // namespace Mub
