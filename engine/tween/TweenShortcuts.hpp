#pragma once

// Shortcuts for game code: start the common tweens in one call, in the engine the object
// lives in (or, for tweens without an object, Engine::current()). Each returns the tween, for
// chaining settings; keep a TweenHandle to reach it in a later frame.
//
//     tween::moveTo(coin, {0, 450, 0}, 1.5).setRelative().setEase(Ease::InQuad);
//     tween::sequence().append(tween::scaleTo(skin, 2.0f, 0.5)).appendCallback([&] { ... });
//
// Positions are in the parent's units (local) or scene units (world); x/y shortcuts move that
// axis only, so an x tween and a y tween can run on one object together. Durations in seconds.

#include <functional>
#include <string_view>

#include "engine/scene/Math.hpp"
#include "engine/tween/TweenManager.hpp"

namespace engine {

class AlphaTarget;
class ColorTarget;
class FillTarget;
class Object;
class SceneObject;

namespace tween {

// Returns the tween manager of Engine::current(); throws std::logic_error when no engine
// exists (a setup fault, not a game condition).
TweenManager& manager();

// Moves the object's local position to `to`.
PropertyTween& moveTo(SceneObject& object, Vec3 to, double seconds);
// Moves the object's local x (or y) only.
PropertyTween& moveXTo(SceneObject& object, float x, double seconds);
PropertyTween& moveYTo(SceneObject& object, float y, double seconds);
// Moves the object's world position to `to`.
PropertyTween& moveWorldTo(SceneObject& object, Vec3 to, double seconds);
// Moves the object's world x (or y) only.
PropertyTween& moveWorldXTo(SceneObject& object, float x, double seconds);
PropertyTween& moveWorldYTo(SceneObject& object, float y, double seconds);
// Scales the object's local scale to `to` (or to `to` on every axis).
PropertyTween& scaleTo(SceneObject& object, Vec3 to, double seconds);
PropertyTween& scaleTo(SceneObject& object, float to, double seconds);

// Fades `target` to `alpha` (clamped to [0, 1]); the tween dies with the component.
PropertyTween& fadeTo(AlphaTarget& target, float alpha, double seconds);
// Fades the first component of `object` that has an alpha. An object without one gets a
// tween that only keeps time (logged), so a sequence holding it still plays out.
PropertyTween& fadeTo(SceneObject& object, float alpha, double seconds);
// Tints `target` to `color` (channels clamped to [0, 1]).
PropertyTween& colorTo(ColorTarget& target, Color color, double seconds);
// Tints the first component of `object` that has a colour; without one, as fadeTo.
PropertyTween& colorTo(SceneObject& object, Color color, double seconds);
// Fills `target` to `amount` (clamped to [0, 1]).
PropertyTween& fillTo(FillTarget& target, float amount, double seconds);
// Fills the first component of `object` that has a fill; without one, as fadeTo.
PropertyTween& fillTo(SceneObject& object, float amount, double seconds);

// Runs `setter` with values from `from` to `to`; with a `target` the tween dies with it
// (bind it to whatever object the setter writes to).
PropertyTween& floatTo(float from, float to, double seconds, std::function<void(float)> setter,
                       const Object* target = nullptr);
// Tweens any value with a getter and a setter from the value read at the start to `end`.
template <class T>
PropertyTween& valueTo(std::function<T()> getter, std::function<void(const T&)> setter, T end,
                       double seconds, const Object* target = nullptr) {
    return manager().to<T>(std::move(getter), std::move(setter), end, seconds, target);
}

// Starts an empty sequence in Engine::current().
Sequence& sequence();
// Kills the tweens named `id` in Engine::current(); see TweenManager::killById.
int killById(std::string_view id, bool complete = false);
// Kills the tweens animating `target` in its engine.
int killTarget(const Object& target, bool complete = false);
// Tells whether a tween named `id` is running in Engine::current().
bool isTweening(std::string_view id);

}  // namespace tween
}  // namespace engine
