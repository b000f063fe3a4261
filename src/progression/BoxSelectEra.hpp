#pragma once

// The era choice: when the top kind of a page evolves into several kinds, the player picks the
// leader of the next page's era; leaders used up in other zones are greyed out.

#include <functional>
#include <vector>

#include "core/Singleton.hpp"

namespace Mub {

class CreatureItem;

class BoxSelectEra : public KepaEngine::Tools::Singleton<BoxSelectEra> {
  public:
    // The chosen leader.
    const CreatureItem* selectCreature = nullptr;
    // Opens the choice between `leaders`.
    void show(const std::vector<const CreatureItem*>& leaders);
    // Run when the player confirms.
    void onClose(std::function<void()> action) { _onClose = std::move(action); }

  protected:
    std::function<void()> _onClose;
};

}  // namespace Mub
