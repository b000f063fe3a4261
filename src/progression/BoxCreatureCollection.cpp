#include "progression/BoxCreatureCollection.hpp"

namespace Mub {

void BoxCreatureCollection::show() {}

}  // namespace Mub
