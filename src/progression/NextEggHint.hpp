#pragma once

// NextEggHint tells the player when the chosen zone's next egg drops ("Next egg in 0:07"),
// under the HUD's counters. It reads the zone's egg restore timer four times a second and
// hides its pill while there is nothing to wait for: no timer (the page is full, which the
// full-page icon tells) or a paused one (the first-play guide brings its own eggs).
//
// Sits on an object that stays active (its routine lives with it); `pill` is what it shows
// and hides, `label` where it writes. Both are weak: a hint without them does nothing.

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

namespace Mub {

class TimeCounterInfo;

class NextEggHint : public engine::Component {
  public:
    // Seconds between two looks at the timer.
    static constexpr double kRefreshSeconds = 0.25;

    engine::Ref<engine::SceneObject> pill;
    engine::Ref<engine::Label> label;

    // Returns the time left as the hint shows it: whole seconds rounded up, "m:ss" ("0:07",
    // "12:30"); negative or not-a-number times read "0:00".
    static std::string clockText(double seconds);
    // Returns the chosen zone's egg timer that is counting now, or nullptr.
    static const TimeCounterInfo* runningEggTimer();
    // Shows the time left on the running egg timer, or hides the pill when none runs.
    void refresh();

  protected:
    void onEnable() override;

  private:
    engine::Routine watch();
};

}  // namespace Mub
