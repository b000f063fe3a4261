#include "progression/ProgressionDialogs.hpp"

namespace Mub {

void buildProgressionDialogs(engine::SceneObject&) {}

}  // namespace Mub
