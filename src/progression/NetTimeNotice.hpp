#pragma once

// Tells the player on the gameplay screen when the game clock could not be reached: the game
// goes on with the device's clock, and the time spent away is not counted until the clock
// answers again at a later start.
//
// A component on the HUD's "NetTimeNotice" object (made by buildNetTimeNotice, its band
// hidden). Once "Main" is ready and the timer service's net-time request has ended, it shows
// the band when the clock does not rest on the net time, for kShownSeconds of real time, then
// fades it out; a tap on the band closes it at once. It decides once per start, and shows
// nothing while there is no timer service.

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Label;
class SceneObject;
class Sprite;
}  // namespace engine

namespace Mub {

class NetTimeNotice : public engine::Component {
  public:
    // Real seconds the band stays before it fades.
    static constexpr double kShownSeconds = 10.0;
    // The player's text.
    static constexpr const char* kTextTerm = "hud.netTime.offline";

    engine::Ref<engine::SceneObject> band;
    engine::Ref<engine::Sprite> background;
    engine::Ref<engine::Label> text;

    // Tells whether the band is on screen now.
    bool showing() const;
    // Takes the band away (fading), as a tap on it does.
    void dismiss();

  protected:
    void update() override;

  private:
    bool decided_ = false;
    bool dismissed_ = false;
    double shownFor_ = 0.0;
};

// Builds the notice under `parent` (the visible HUD), between the counters and the page.
NetTimeNotice& buildNetTimeNotice(engine::SceneObject& parent);

}  // namespace Mub
