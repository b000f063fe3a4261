#pragma once

// KepaParallax is a strip of elements that scrolls endlessly (the reels of the wheel and the
// magic case): startRoll() speeds it from startSpeed to maxSpeed (strip lengths per second),
// keeps it at full speed for at least durationAtMaxSpeed, then — unless isForever — rolls
// countRoll more strip lengths plus the way to the next whole position along curveStop over
// timeStop seconds, so it always comes to rest with every element on its rest position. An
// element that wraps from one end to the other is told (outSide()).
//
// Owns nothing: its elements are its children (made from the template named templateItem
// when it has none). Only VERTICAL strips move their elements. callBackStop runs once the
// strip has come to rest and its elements are in their final places. Sounds: "Wheel" when a
// roll starts, "RewardSpin" when it stops, through the sound manager when one runs.

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Rect.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"

namespace KepaEngine::Tools {

class KepaParallaxElement;

enum class ParallaxSide { HORIZONTAL = 0, VERTICAL = 1 };

class KepaParallax : public engine::Component {
  public:
    std::vector<engine::Ref<KepaParallaxElement>> elements;
    // Name of the registered template the strip is filled with when it has no children.
    std::string templateItem;
    int countItem = 0;
    ParallaxSide side = ParallaxSide::VERTICAL;
    // Spacing between elements, in local units.
    float distance = 100.0f;
    float startSpeed = 0.0f;
    float maxSpeed = 1.0f;
    float durationToMaxSpeed = 0.5f;
    float durationAtMaxSpeed = 1.0f;
    // Current position, in strip lengths.
    float scroll = 0.0f;
    float timeStop = 2.0f;
    int countRoll = 2;
    // The shape of the stop over t in [0, 1]; it must run from 0 to 1.
    std::function<float(float)> curveStop;
    bool isForever = false;
    // When set, the stop takes as long as it must to begin at the speed the strip rolls at
    // (the curve's slope at its start times the stopping length, over that speed) instead of
    // timeStop: a reel slows down smoothly however far it has to go to its whole position.
    bool matchStopSpeed = false;
    bool isFit = false;
    engine::Vec2 sizeControll{100.0f, 100.0f};
    std::function<void()> callBackStop;
    bool isStop = false;
    float currentTime = 0.0f;
    float currentTimeStop = 0.0f;
    float currentTimeAtMax = 0.0f;
    float startRollStop = 0.0f;
    float totalRollStop = 0.0f;
    float totalSize = 0.0f;
    engine::Rect rectElementController;
    float accel = 0.0f;
    bool rolling = false;

    KepaParallax();

    bool Rolling() const { return rolling; }
    // Returns the speed the strip moved at in its last frame, in strip lengths per second
    // (0 at rest); elements may draw themselves blurred when it is fast.
    float currentSpeed() const { return rolling ? currentSpeed_ : 0.0f; }
    void Rolling(bool value) { rolling = value; }
    // Returns the elements found by cacheElement, alive ones only.
    std::vector<KepaParallaxElement*> Elements() const;

    // Starts a roll from the current position.
    void startRoll();
    // Adds countItem elements made from the template.
    void preIntial();
    // Takes the element components under the strip, places them and notes their rests.
    void cacheElement();
    // Places element i at its rest position and numbers it.
    void resortElement();

    static float convertPointToOffset(float pos, float size) { return pos / size + 0.5f; }
    static float convertOffsetToPos(float offset, float size) { return (offset - 0.5f) * size; }

  protected:
    void awake() override;
    void start() override;
    void update() override;

  private:
    void beginStop(float direction, float speed);
    // Seconds the stop under way lasts: timeStop, or the matched time (see matchStopSpeed).
    float stopSeconds_ = 0.0f;
    float currentSpeed_ = 0.0f;
    void placeElements();
    static float wrapUnit(float value);
    void playSound(const char* group);
};

}  // namespace KepaEngine::Tools
