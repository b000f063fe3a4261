/*
 * Turns one-call requests into tweens by pairing a getter and a setter for one property and
 * handing them to the TweenManager of the object's engine. The getter is read when the tween
 * starts, not at the call, so a tween queued in a sequence continues from where the object then
 * is. Object tweens also pass the object as target, which lets the manager drop them once it is
 * destroyed. Versions that look up a component on a SceneObject fall back to a time-only tween.
 */
#include "engine/tween/TweenShortcuts.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/log/Log.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/tween/TweenTargets.hpp"

namespace engine::tween {

namespace {

float unit(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

Color unit(Color c) {
    return {unit(c.r), unit(c.g), unit(c.b), unit(c.a)};
}

// The engine an object lives in; Engine::current() for anything that is not in a scene.
TweenManager& managerOf(const Object* object) {
    if (const auto* o = dynamic_cast<const SceneObject*>(object))
        return TweenManager::of(o->engine());
    if (const auto* c = dynamic_cast<const Component*>(object))
        return TweenManager::of(c->engine());
    // A null pointer fails both casts and ends here too, so this throws when no engine exists.
    return manager();
}

// A tween for an object that lacks the property: it keeps time so sequences still line up.
PropertyTween& placeholder(SceneObject& object, double seconds, const char* what) {
    log().warn("tween: '{}' has no {} to tween; the tween only keeps time", object.name(), what);
    // A null track gives the tween nothing to write, while its length still counts and the object
    // is still watched as its target.
    return TweenManager::of(object.engine()).play(nullptr, seconds, &object);
}

}  // namespace

TweenManager& manager() {
    Engine* engine = Engine::current();
    if (engine == nullptr) throw std::logic_error("tween: no engine is running");
    return TweenManager::of(*engine);
}

PropertyTween& moveTo(SceneObject& object, Vec3 to, double seconds) {
    // The lambdas outlive this call, so they capture a plain pointer by value. It does not own the
    // object; passing o as the target is what ends the tween in time.
    SceneObject* o = &object;
    return TweenManager::of(object.engine())
        .to<Vec3>([o] { return o->localPosition(); },
                  [o](const Vec3& v) { o->setLocalPosition(v); }, to, seconds, o);
}

PropertyTween& moveXTo(SceneObject& object, float x, double seconds) {
    SceneObject* o = &object;
    return TweenManager::of(object.engine())
        .to<float>([o] { return o->localPosition().x; },
                   [o](const float& v) {
                       // Reads the position afresh on each write and replaces x alone, so y and z
                       // changed by other tweens are kept: {3, 5, 0} with v = 4 becomes {4, 5, 0}.
                       Vec3 p = o->localPosition();
                       p.x = v;
                       o->setLocalPosition(p);
                   },
                   x, seconds, o);
}

PropertyTween& moveYTo(SceneObject& object, float y, double seconds) {
    SceneObject* o = &object;
    return TweenManager::of(object.engine())
        .to<float>([o] { return o->localPosition().y; },
                   [o](const float& v) {
                       Vec3 p = o->localPosition();
                       p.y = v;
                       o->setLocalPosition(p);
                   },
                   y, seconds, o);
}

PropertyTween& moveWorldTo(SceneObject& object, Vec3 to, double seconds) {
    SceneObject* o = &object;
    return TweenManager::of(object.engine())
        .to<Vec3>([o] { return o->worldPosition(); },
                  [o](const Vec3& v) { o->setWorldPosition(v); }, to, seconds, o);
}

PropertyTween& moveWorldXTo(SceneObject& object, float x, double seconds) {
    SceneObject* o = &object;
    return TweenManager::of(object.engine())
        .to<float>([o] { return o->worldPosition().x; },
                   [o](const float& v) {
                       // Works in world units on every write, so if the parent moves meanwhile,
                       // the next write puts the object back at the tween's x.
                       Vec3 p = o->worldPosition();
                       p.x = v;
                       o->setWorldPosition(p);
                   },
                   x, seconds, o);
}

PropertyTween& moveWorldYTo(SceneObject& object, float y, double seconds) {
    SceneObject* o = &object;
    return TweenManager::of(object.engine())
        .to<float>([o] { return o->worldPosition().y; },
                   [o](const float& v) {
                       Vec3 p = o->worldPosition();
                       p.y = v;
                       o->setWorldPosition(p);
                   },
                   y, seconds, o);
}

PropertyTween& scaleTo(SceneObject& object, Vec3 to, double seconds) {
    SceneObject* o = &object;
    return TweenManager::of(object.engine())
        .to<Vec3>([o] { return o->localScale(); }, [o](const Vec3& v) { o->setLocalScale(v); }, to,
                  seconds, o);
}

PropertyTween& scaleTo(SceneObject& object, float to, double seconds) {
    return scaleTo(object, Vec3{to, to, to}, seconds);
}

PropertyTween& fadeTo(AlphaTarget& target, float alpha, double seconds) {
    AlphaTarget* t = &target;
    // AlphaTarget has no link to Object, so a cross-cast finds the implementing component. If it
    // yields nullptr, the tween runs in Engine::current() with no target to watch.
    const auto* owner = dynamic_cast<const Object*>(t);
    // The clamp sits in the setter, so the blend itself runs unclamped: from 0 to 2 it reads 1 at
    // half eased progress and stays there while progress grows.
    return managerOf(owner).to<float>([t] { return t->alpha(); },
                                      [t](const float& v) { t->setAlpha(unit(v)); }, alpha, seconds,
                                      owner);
}

PropertyTween& fadeTo(SceneObject& object, float alpha, double seconds) {
    if (auto* t = object.getComponent<AlphaTarget>()) return fadeTo(*t, alpha, seconds);
    return placeholder(object, seconds, "alpha");
}

PropertyTween& colorTo(ColorTarget& target, Color color, double seconds) {
    ColorTarget* t = &target;
    const auto* owner = dynamic_cast<const Object*>(t);
    // Each channel, alpha included, is blended and clamped on its own, so this tween also moves
    // the alpha of the target's colour.
    return managerOf(owner).to<Color>([t] { return t->color(); },
                                      [t](const Color& v) { t->setColor(unit(v)); }, color, seconds,
                                      owner);
}

PropertyTween& colorTo(SceneObject& object, Color color, double seconds) {
    if (auto* t = object.getComponent<ColorTarget>()) return colorTo(*t, color, seconds);
    return placeholder(object, seconds, "colour");
}

PropertyTween& fillTo(FillTarget& target, float amount, double seconds) {
    FillTarget* t = &target;
    const auto* owner = dynamic_cast<const Object*>(t);
    return managerOf(owner).to<float>([t] { return t->fillAmount(); },
                                      [t](const float& v) { t->setFillAmount(unit(v)); }, amount,
                                      seconds, owner);
}

PropertyTween& fillTo(SceneObject& object, float amount, double seconds) {
    if (auto* t = object.getComponent<FillTarget>()) return fillTo(*t, amount, seconds);
    return placeholder(object, seconds, "fill");
}

PropertyTween& floatTo(float from, float to, double seconds, std::function<void(float)> setter,
                       const Object* target) {
    // The start is fixed by the caller, so no getter is needed and nothing is read when the tween
    // starts.
    return managerOf(target).fromTo<float>(
        from, to, seconds,
        [s = std::move(setter)](const float& v) {
            // Calling an empty std::function would throw, so it is skipped and the tween just
            // keeps time.
            if (s) s(v);
        },
        target);
}

Sequence& sequence() {
    return manager().sequence();
}

int killById(std::string_view id, bool complete) {
    return manager().killById(id, complete);
}

int killTarget(const Object& target, bool complete) {
    // Uses the target's own engine, unlike killById, which searches the current one only.
    return managerOf(&target).killTarget(target, complete);
}

bool isTweening(std::string_view id) {
    return manager().isTweening(id);
}

}  // namespace engine::tween
