#pragma once

// The strip of the new-creature box: one ItemUnlockSmall per kind of the page shown.

#include "progression/CreatureInfoSatus.hpp"
#include "progression/ItemUnlockSmall.hpp"
#include "ui/BaseNormalBox.hpp"

namespace Mub {

class BoxCreatureInMap
    : public KepaEngine::Tools::BaseNormalBox<ItemUnlockSmall, CreatureInfoSatus> {};

}  // namespace Mub
