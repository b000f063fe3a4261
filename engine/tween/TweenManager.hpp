#pragma once

// TweenManager is the engine extension that plays tweens: it owns every tween that runs on its
// own (sequences own the ones nested in them) and advances them once per frame at the tween
// stage, by the frame's game time, or its real time for tweens set with setUpdate(true).
// Reach it with `engine.extension<TweenManager>()` (or TweenManager::of(engine)).
//
// - A tween made during a frame first moves at the next tween stage, by that frame's time;
//   tweens made inside a tween callback wait for the next frame.
// - Each step first drops tweens whose target (or bound object) was destroyed: they do not
//   complete and their setters are not called again.
// - Kill and complete calls only mark tweens; the manager forgets them at the end of its
//   next step, so references handed out stay valid until then.
// - killById, killTarget and isTweening look at the tweens that run on their own: a tween
//   inside a sequence is reached through its sequence.

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/Engine.hpp"
#include "engine/tween/PropertyTween.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/TweenTrack.hpp"

namespace engine {

class Object;

class TweenManager {
  public:
    // Hooks the manager into the engine's tween stage.
    explicit TweenManager(Engine& engine);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    // Drops every tween without running any callback.
    ~TweenManager();

    // Returns the manager of `engine`, making it on first use.
    static TweenManager& of(Engine& engine) { return engine.extension<TweenManager>(); }
    // Returns the engine the manager plays in.
    Engine& engine() const { return engine_; }

    // Starts an empty sequence to be filled in this frame.
    Sequence& sequence();
    // Starts a tween of `track` over `seconds`, dying with `target` (nullptr: no target).
    PropertyTween& play(std::unique_ptr<TweenTrack> track, double seconds,
                        const Object* target = nullptr);
    // Starts a tween from the value `getter` reads when it starts to `end`, written through
    // `setter`; T is float, Vec2, Vec3 or Color.
    template <class T>
    PropertyTween& to(std::function<T()> getter, std::function<void(const T&)> setter, T end,
                      double seconds, const Object* target = nullptr) {
        return play(std::make_unique<ValueTrack<T>>(std::move(getter), std::move(setter), end),
                    seconds, target);
    }
    // Starts a tween from the fixed value `from` to `end`, written through `setter`.
    template <class T>
    PropertyTween& fromTo(T from, T end, double seconds, std::function<void(const T&)> setter,
                          const Object* target = nullptr) {
        return play(std::make_unique<ValueTrack<T>>(from, std::move(setter), end), seconds, target);
    }

    // Kills every tween named `id`, completing each first with `complete`; returns how many.
    int killById(std::string_view id, bool complete = false);
    // Kills every tween that animates `target` (sequences moving it included); returns how
    // many.
    int killTarget(const Object& target, bool complete = false);
    // Kills every tween; returns how many.
    int killAll(bool complete = false);
    // Completes (and so, unless auto-kill is off, ends) every tween named `id`.
    int completeById(std::string_view id);
    // Tells whether a tween named `id` is active and not complete (paused ones count).
    bool isTweening(std::string_view id) const;
    // Tells whether a tween that animates `target` is active and not complete.
    bool isTweening(const Object& target) const;
    // Returns the number of active tweens that run on their own.
    std::size_t activeCount() const;

    // Advances every tween by `gameSeconds` (or `realSeconds` for real-time tweens); the
    // engine's tween stage calls this with the frame's times. Negative or NaN counts as 0.
    void step(double gameSeconds, double realSeconds);

  private:
    PropertyTween& adopt(std::shared_ptr<PropertyTween> tween);
    // Runs fn on every live tween that runs on its own, over a snapshot; returns the count.
    int forEachRoot(const std::function<bool(Tween&)>& match,
                    const std::function<void(Tween&)>& fn);
    void sweep();

    Engine& engine_;
    Engine::HookId hook_ = 0;
    std::vector<std::shared_ptr<Tween>> tweens_;
    bool stepping_ = false;
};

}  // namespace engine
