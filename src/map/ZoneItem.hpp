#pragma once

// ZoneItem is one row of the zone chooser: the zone's picture, name and tap factor, its price
// and lock while the player has not bought it, and a marker on the zone the player is in.
// Its first action (the row's button) hands the zone to the chooser.

#include "engine/scene/Ref.hpp"
#include "ui/BaseItem.hpp"

namespace engine {
class Engine;
class Label;
class SceneObject;
class Sprite;
}  // namespace engine

namespace Mub {

class ZoneObject;

class ZoneItem : public KepaEngine::Tools::BaseItem<const ZoneObject*> {
  public:
    // The name of the row's registered template.
    static constexpr const char* kTemplate = "ZoneItem";

    engine::Ref<engine::Label> nameZone;
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::SceneObject> uRhere;
    engine::Ref<engine::SceneObject> layerNotUnlocked;
    engine::Ref<engine::Label> factorTap;
    engine::Ref<engine::Label> price;

    // Shows `pInfo`: marker, price, tap factor, lock, picture and name.
    void setInfo(const ZoneObject* const& pInfo) override;
};

// Registers the row's template ("ZoneItem") with `engine`, when it is not there yet.
void registerZoneItemTemplate(engine::Engine& engine);

}  // namespace Mub
