#pragma once

// The page strip of the new-era box: one slot per map of the zone, in page order, telling
// which pages are open, which one the new era opens and which era (leader) each open page
// holds.
//
//  - MapStatusInZoneInfo: what one slot shows (plain value).
//  - ItemStatusMapInZone: the slot: a status bar, the page's icon for its leader (black while
//    the page is closed) and the leader's picture; both pictures are hidden on a page without
//    a leader, which shows its padlock instead. Each frame after the updates the two icons take the
//    depth of their parent widget, so they follow the strip wherever the dialog lifts it.
//  - BoxMapInZone: the list dialog over the slots.

#include <string>

#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "progression/PictureSlot.hpp"
#include "progression/StripStatusBar.hpp"
#include "ui/BaseItem.hpp"
#include "ui/BaseNormalBox.hpp"

namespace engine {
class SceneObject;
class Sprite;
class Widget;
}  // namespace engine

namespace Mub {

struct MapStatusInZoneInfo {
    // Catalogue map ID.
    std::string id;
    // The page is open in the zone.
    bool isUnlock = false;
    // The page is the one the new era opens.
    bool current = false;
    // The leader kind chosen for the page; "" when none.
    std::string leader;
};

class ItemStatusMapInZone : public KepaEngine::Tools::BaseItem<MapStatusInZoneInfo>,
                            public StripStatusBar {
  public:
    // The page's icon is fitted into this box, in reference units.
    static constexpr float kIconBox = 96.0f;

    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::Sprite> iconLeader;
    // Shown on a page without a leader (optional).
    engine::Ref<engine::SceneObject> lockIcon;
    // The box the leader's picture is fitted into, in reference units.
    engine::Vec2 claim{80.0f, 80.0f};

    // Shows `status`: the bar, and for a page with a leader its icon and the leader.
    void setInfo(const MapStatusInZoneInfo& status) override;

  protected:
    void lateUpdate() override;

  private:
    // Returns the widget above `sprite`'s object, looked up once into `cache`.
    static engine::Widget* parentWidget(engine::Sprite* sprite, engine::Ref<engine::Widget>& cache,
                                        bool& lookedUp);

    engine::Ref<engine::Widget> ParentIcon;
    engine::Ref<engine::Widget> ParentIconLeader;
    bool parentIconLooked_ = false;
    bool parentIconLeaderLooked_ = false;
    PictureSlot iconPicture_;
    PictureSlot leaderPicture_;
};

class BoxMapInZone
    : public KepaEngine::Tools::BaseNormalBox<ItemStatusMapInZone, MapStatusInZoneInfo> {};

}  // namespace Mub
