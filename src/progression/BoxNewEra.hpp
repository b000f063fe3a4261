#pragma once

// The box announcing a new era: records its leader as the leader of the era's page in the
// chosen zone (which opens that page) and shows the era's name, its preview picture and the
// zone's page strip. Now and then it asks the player to rate the game.
//
// The component lives on an object that stays active while the dialog (`container`) opens and
// closes; the merge hooks the container's conCustomStartClose to carry on when it closes.
// Every link may be missing (a test scene); show() still records the leader.

#include <string>

#include "core/Singleton.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class BoxMapInZone;
class MapObject;

class BoxNewEra : public KepaEngine::Tools::Singleton<BoxNewEra> {
  public:
    // The stored flag telling that the player rated the game (default false).
    static constexpr const char* kRating = "Rating";
    // Seconds after the box opens before the rating may be asked.
    static constexpr double kRatingDelay = 1.0;

    // The dialog; the merge hooks its conCustomStartClose.
    engine::Ref<KepaEngine::Tools::UIElement> container;
    // Holds the era's preview model.
    engine::Ref<engine::SceneObject> attachMent;
    engine::Ref<BoxMapInZone> boxMap;
    engine::Ref<engine::Label> nameEra;

    // Announces the era of `leader` and records it; a leader that heads no era of the
    // catalogue records nothing (logged) but the box still opens.
    void show(const std::string& leader);

  private:
    engine::Routine ratingRoutine();
    void showPreview(const std::string& leader, const MapObject& map);

    // Bumped by every show, so a preview that arrives after a newer show is dropped.
    unsigned previewGeneration_ = 0;
};

}  // namespace Mub
