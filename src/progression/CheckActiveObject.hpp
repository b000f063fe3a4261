#pragma once

// CheckActiveObject shows and hides HUD objects by their unlock conditions: once the main
// scene is ready after the component is enabled, and again on every creature added or
// removed, it runs every condition of checkObjects in order.
//
// Listens to AddCreatureEvent while enabled only.

#include <vector>

#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"
#include "progression/ObjectToCheckInfo.hpp"

namespace Mub {

class CheckActiveObject : public engine::Component,
                          public KepaEngine::Tools::KpEventListener<AddCreatureEvent> {
  public:
    std::vector<ObjectToCheckInfo> checkObjects;

    // Runs every condition, in order.
    void checkAll();
    void OnKpEvent(AddCreatureEvent eventType) override;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    // Waits, a frame at a time, for the main scene to be ready, then checks everything.
    engine::Routine checkWhenReady();
};

}  // namespace Mub
