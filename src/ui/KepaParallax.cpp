/*
 * Rolls a looping strip of elements: it speeds up, runs at full speed, then follows a curve to a
 * stop. `scroll` is the strip's shift in whole strip lengths, and each element's place is the
 * fractional part of scroll plus its own offsetElement. awake lays the elements out and fixes
 * those offsets, startRoll resets the timers, and update advances scroll, calls beginStop when the
 * full-speed time is over and places the elements. A stop lands on a whole scroll, which brings
 * the elements back to their laid-out places, and then callBackStop runs.
 */
#include "ui/KepaParallax.hpp"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/tween/Ease.hpp"
#include "ui/IElementReset.hpp"
#include "ui/KepaParallaxElement.hpp"

namespace KepaEngine::Tools {

KepaParallax::KepaParallax() {
    curveStop = [](float t) { return engine::ease(engine::Ease::OutCubic, t); };
}

void KepaParallax::awake() {
    // Instances are made only for an object without children, and before cacheElement, which has
    // to find them.
    if (gameObject().childCount() == 0) preIntial();
    rectElementController = {-sizeControll.x * 0.5f, -sizeControll.y * 0.5f, sizeControll.x,
                             sizeControll.y};
    // Speed gained per second: from 1 to 3 over 2 seconds gives 1. Zero means no ramp, and update
    // then goes straight to maxSpeed.
    accel = durationToMaxSpeed > 0.0f ? (maxSpeed - startSpeed) / durationToMaxSpeed : 0.0f;
    cacheElement();
}

void KepaParallax::start() {
    totalRollStop = static_cast<float>(countRoll);
}

void KepaParallax::preIntial() {
    if (templateItem.empty()) return;
    for (int i = 0; i < countItem; ++i)
        engine().templates().instantiate(templateItem, &gameObject());
}

// Builds a new list of the elements still alive; the raw pointers are for immediate use, not for
// keeping across frames.
std::vector<KepaParallaxElement*> KepaParallax::Elements() const {
    std::vector<KepaParallaxElement*> out;
    for (const auto& e : elements) {
        if (KepaParallaxElement* live = e.get()) out.push_back(live);
    }
    return out;
}

void KepaParallax::cacheElement() {
    elements.clear();
    for (KepaParallaxElement* e : gameObject().getComponentsInChildren<KepaParallaxElement>(true))
        elements.emplace_back(e);
    if (elements.empty()) return;
    resortElement();
    // A size of zero would make the division below meaningless.
    if (side != ParallaxSide::VERTICAL || !(totalSize > 0.0f)) return;
    for (KepaParallaxElement* e : Elements()) {
        // Turns a position into a fraction of the strip. Four elements 100 apart stand at -150,
        // -50, 50 and 150 on a strip of 400, giving 0.125, 0.375, 0.625 and 0.875.
        e->offsetElement = e->gameObject().localPosition().y / totalSize + 0.5f;
        e->oldOffset = e->offsetElement;
    }
}

void KepaParallax::resortElement() {
    const std::vector<KepaParallaxElement*> live = Elements();
    totalSize = std::fabs(distance) * static_cast<float>(live.size());
    for (std::size_t i = 0; i < live.size(); ++i) {
        KepaParallaxElement* e = live[i];
        const float y = -totalSize * 0.5f + distance * (static_cast<float>(i) + 0.5f);
        e->gameObject().setLocalPosition({0.0f, y, e->gameObject().localPosition().z});
        e->index = static_cast<int>(i);
        e->parrent = this;
    }
}

// Restarts the timers but leaves scroll alone, so the strip moves on from where it stands.
void KepaParallax::startRoll() {
    playSound("Wheel");
    isStop = false;
    rolling = true;
    currentTime = 0.0f;
    currentTimeStop = 0.0f;
    startRollStop = 0.0f;
    currentTimeAtMax = 0.0f;
    // beginStop adds to this total, so it has to return to countRoll for each roll.
    totalRollStop = static_cast<float>(countRoll);
    for (KepaParallaxElement* e : Elements()) {
        for (IElementReset* reset : e->gameObject().getComponents<IElementReset>())
            reset->resetToBegin();
    }
}

// Brings a value into 0..1 with both ends possible: 2.25 becomes 0.25, -0.25 becomes 0.75, while 1
// stays 1 and -1 becomes 1.
float KepaParallax::wrapUnit(float value) {
    if (value < 0.0f) return value + std::floor(std::fabs(value)) + 1.0f;
    if (value > 1.0f) return value - std::floor(value);
    return value;
}

void KepaParallax::beginStop(float direction, float speed) {
    scroll = wrapUnit(scroll);
    isStop = true;
    startRollStop = scroll;
    // Adds the part missing to a whole position. With countRoll 2 and scroll 0.3, rolling forwards
    // covers 2.7 and ends on 3; backwards it covers 2.3 and ends on -2.
    totalRollStop += direction > 0.0f ? 1.0f - scroll : scroll;
    stopSeconds_ = timeStop;
    if (matchStopSpeed && speed != 0.0f && curveStop) {
        constexpr float h = 1e-3f;
        // The stop begins at slope * distance / seconds, so solving for seconds keeps the speed
        // continuous. OutCubic starts with a slope of about 3: a distance of 2.7 at speed 3 takes
        // about 2.7 seconds instead of timeStop.
        const float slope = (curveStop(h) - curveStop(0.0f)) / h;
        if (slope > 0.0f) stopSeconds_ = slope * totalRollStop / std::fabs(speed);
    }
}

void KepaParallax::update() {
    if (!rolling) return;
    const auto dt = static_cast<float>(engine().time().deltaTime);
    // The sign of maxSpeed alone sets the direction of the stop.
    const float direction = maxSpeed > 0.0f ? 1.0f : (maxSpeed < 0.0f ? -1.0f : 0.0f);
    bool stopped = false;
    if (!isStop) {
        currentTime += dt;
        const bool accelerating = startSpeed != maxSpeed && durationToMaxSpeed > 0.0f &&
                                  currentTime <= durationToMaxSpeed;
        const float speed = accelerating ? startSpeed + currentTime * accel : maxSpeed;
        scroll += speed * dt;
        currentSpeed_ = speed;
        if (!accelerating) {
            if (currentTimeAtMax < durationAtMaxSpeed) currentTimeAtMax += dt;
            // This only prepares the stop; the curve takes over on the next update.
            if (currentTimeAtMax >= durationAtMaxSpeed && !isForever) beginStop(direction, speed);
        }
    } else {
        currentTimeStop += dt;
        float t = stopSeconds_ > 0.0f ? currentTimeStop / stopSeconds_ : 1.0f;
        if (t >= 1.0f) {
            t = 1.0f;
            stopped = true;
        }
        // Computed from the fixed starting point instead of added up, so frame times leave no
        // accumulated error.
        scroll = startRollStop + totalRollStop * curveStop(t) * direction;
        if (dt > 0.0f && stopSeconds_ > 0.0f) {
            const float was = std::max(0.0f, (currentTimeStop - dt) / stopSeconds_);
            // The average speed over this frame, from the distance the curve covered in it; a
            // frame of zero length keeps the previous value.
            currentSpeed_ = totalRollStop * (curveStop(t) - curveStop(was)) * direction / dt;
        }
        // The curve ends on 1, so the strip ends on a whole position: land on it exactly.
        if (stopped) scroll = std::round(scroll);
    }
    placeElements();
    if (stopped) {
        // Told only now that every element stands in its final place, so what the window
        // shows is what the callback reads.
        playSound("RewardSpin");
        // Cleared before the callback, so a callback that calls startRoll keeps the new roll
        // going.
        rolling = false;
        if (callBackStop) callBackStop();
    }
}

void KepaParallax::placeElements() {
    if (side != ParallaxSide::VERTICAL) return;
    scroll = wrapUnit(scroll);
    for (KepaParallaxElement* e : Elements()) {
        const float sum = scroll + e->offsetElement;
        const float p = sum - std::floor(sum);
        // A jump of more than half the strip means the element wrapped round an end, as from 0.98
        // to 0.02. One still recorded at its laid-out offset is not reported.
        if (std::fabs(p - e->oldOffset) > 0.5f && e->oldOffset != e->offsetElement) e->outSide();
        e->oldOffset = p;
        engine::SceneObject& o = e->gameObject();
        const engine::Vec3 at = o.localPosition();
        // The inverse of the offset in cacheElement: 0.875 on a strip of 400 gives 150.
        o.setLocalPosition({at.x, (p - 0.5f) * totalSize, at.z});
    }
}

void KepaParallax::playSound(const char* group) {
    // Without a sound manager the strip rolls silently.
    if (KepaEngine::Audio::SoundManager* sound = KepaEngine::Audio::SoundManager::Instance()) {
        sound->PlaySound(group);
    }
}

}  // namespace KepaEngine::Tools
