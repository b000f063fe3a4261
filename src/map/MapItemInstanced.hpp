#pragma once

// MapItemInstanced is one tab of the map tab strip: the icon of the era chosen for one map
// page of the chosen zone, and a marker once that page is full. While it is enabled it hears
// creatures being added; one the player's own hand made on its map while another page is on
// screen flies from the middle of the HUD into this tab, so the player sees where it went.

#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "engine/scene/Ref.hpp"
#include "ui/BaseItem.hpp"

namespace engine {
class Engine;
class SceneObject;
class Sprite;
class Widget;
}  // namespace engine

namespace Mub {

class MapInstanceSaved;

class MapItemInstanced : public KepaEngine::Tools::BaseItem<MapInstanceSaved*>,
                         public KepaEngine::Tools::KpEventListener<AddCreatureEvent> {
  public:
    // The name of the entry's registered template.
    static constexpr const char* kTemplate = "MapItemInstanced";
    // Creatures above which the page counts as full on its tab.
    static constexpr int kFullAbove = 15;
    // Seconds of each half of the fly-in.
    static constexpr double kFlySeconds = 0.5;

    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::SceneObject> notifiFull;
    // The entry's own widget (found when created).
    engine::Ref<engine::Widget> root;

    // Shows the era icon of the map and its full marker.
    void setInfo(MapInstanceSaved* const& pInfo) override;
    // Shows the full marker exactly when the map holds more than 15 creatures.
    void refreshFull();

    void OnKpEvent(AddCreatureEvent e) override;

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    // Flies the model of `creature`'s kind from the HUD's centre into this tab; nothing when
    // the kind is unknown or there is no HUD.
    void flyIn(CreatureInstanceSaved* creature);
};

// Registers the tab's template ("MapItemInstanced") with `engine`, when it is not there yet.
void registerMapItemTemplate(engine::Engine& engine);

}  // namespace Mub
