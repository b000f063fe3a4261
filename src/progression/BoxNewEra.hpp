#pragma once

// The box announcing a new era: records its leader as the next page's leader in the zone and
// shows the era's name, preview and the zone's page strip.

#include <string>

#include "core/Singleton.hpp"
#include "engine/scene/Ref.hpp"

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class BoxNewEra : public KepaEngine::Tools::Singleton<BoxNewEra> {
  public:
    // The dialog; the merge hooks its conCustomStartClose.
    engine::Ref<KepaEngine::Tools::UIElement> container;
    // Announces the era of `leader` and records it.
    void show(const std::string& leader);
};

}  // namespace Mub
