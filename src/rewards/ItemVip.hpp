#pragma once

// ItemVip lets any object look different for VIP members (a HUD button, a badge): once the
// game is ready it raises onExistVip when the player owns the VIP item, onNoVip otherwise,
// and again whenever the owned amount of the VIP item changes while it is enabled, so a
// subscription shows at once rather than at the next start.
//
// Waits for "Main" one frame at a time from every enable; raises nothing before. Main
// thread only.

#include <string>

#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"
#include "engine/ui/Delegate.hpp"

namespace Mub {

class ItemVip : public engine::Component,
                public KepaEngine::Tools::KpEventListener<GameDatabaseInventoryEvent> {
  public:
    // The VIP catalogue item, by its ID.
    std::string assetVip = "Vip";
    engine::Delegate<> onExistVip;
    engine::Delegate<> onNoVip;

    // Tells whether the player owns the VIP item now.
    bool isVip() const;

    void OnKpEvent(GameDatabaseInventoryEvent eventType) override;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Routine waitThenTell();
    void tell();

    engine::RoutineHandle routine_;
    bool listening_ = false;
};

}  // namespace Mub
