#include "progression/BoxUnlockNewCreature.hpp"

namespace Mub {

void BoxUnlockNewCreature::show(const std::string&) {}

}  // namespace Mub
