/*
 * Keeps started tweens in one list and moves them from a hook on the engine's tween stage. New
 * tweens join at the back; a step walks the entries present when it begins, skips killed and
 * nested ones, advances the rest by game or real time, then sweeps. Kill and complete calls go
 * through forEachRoot and leave the list entries in place, since entries leave only in sweep() or
 * the destructor.
 */
#include "engine/tween/TweenManager.hpp"

#include <algorithm>

#include "engine/log/Log.hpp"

namespace engine {

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
    hook_ = engine_.addStageHook(Stage::Tweens, [this] {
        const Time& t = engine_.time();
        step(t.deltaTime, t.unscaledDeltaTime);
    });
}

TweenManager::~TweenManager() {
    // The hook's lambda captures this, so it goes before the members it would use.
    engine_.removeStageHook(hook_);
    // Tweens hold callbacks that may own other tweens' handles; clearing first keeps the
    // teardown order plain.
    tweens_.clear();
}

Sequence& TweenManager::sequence() {
    auto made = std::make_shared<Sequence>();
    // The shared_ptr is moved into the list next; the reference stays good because growing the
    // vector moves only pointers, not the Sequence.
    Sequence& ref = *made;
    tweens_.push_back(std::move(made));
    return ref;
}

PropertyTween& TweenManager::play(std::unique_ptr<TweenTrack> track, double seconds,
                                  const Object* target) {
    return adopt(std::make_shared<PropertyTween>(std::move(track), seconds, target));
}

PropertyTween& TweenManager::adopt(std::shared_ptr<PropertyTween> tween) {
    PropertyTween& ref = *tween;
    tweens_.push_back(std::move(tween));
    return ref;
}

int TweenManager::forEachRoot(const std::function<bool(Tween&)>& match,
                              const std::function<void(Tween&)>& fn) {
    int count = 0;
    // By index over the size at entry: completing a tween may start new ones.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::shared_ptr<Tween> t = tweens_[i];
        if (t->killed_ || t->parent_ != nullptr || !match(*t)) continue;
        fn(*t);
        ++count;
    }
    return count;
}

int TweenManager::killById(std::string_view id, bool complete) {
    return forEachRoot([&](Tween& t) { return t.id() == id; }, [&](Tween& t) { t.kill(complete); });
}

int TweenManager::killTarget(const Object& target, bool complete) {
    return forEachRoot([&](Tween& t) { return t.animates(target); },
                       [&](Tween& t) { t.kill(complete); });
}

int TweenManager::killAll(bool complete) {
    return forEachRoot([](Tween&) { return true; }, [&](Tween& t) { t.kill(complete); });
}

int TweenManager::completeById(std::string_view id) {
    // Tweens already finished but still listed are neither completed nor counted a second time.
    return forEachRoot([&](Tween& t) { return t.id() == id && !t.finished_; },
                       [](Tween& t) { t.complete(); });
}

bool TweenManager::isTweening(std::string_view id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<Tween>& t) {
        return !t->killed_ && !t->finished_ && t->parent_ == nullptr && t->id() == id;
    });
}

bool TweenManager::isTweening(const Object& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<Tween>& t) {
        return !t->killed_ && !t->finished_ && t->parent_ == nullptr && t->animates(target);
    });
}

// Counts finished tweens that have not been killed, which isTweening() leaves out.
std::size_t TweenManager::activeCount() const {
    return static_cast<std::size_t>(std::count_if(
        tweens_.begin(), tweens_.end(),
        [](const std::shared_ptr<Tween>& t) { return !t->killed_ && t->parent_ == nullptr; }));
}

void TweenManager::step(double gameSeconds, double realSeconds) {
    // A nested step would sweep the list under the outer loop, whose index and saved size would no
    // longer fit.
    if (stepping_) {
        log().warn("tween manager: step called from inside a step; ignored");
        return;
    }
    stepping_ = true;
    // Written as a negated test so that NaN, which is not greater than 0, becomes 0 as well.
    if (!(gameSeconds > 0.0)) gameSeconds = 0.0;
    if (!(realSeconds > 0.0)) realSeconds = 0.0;
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A copy: callbacks may start tweens and so move the vector's storage.
        std::shared_ptr<Tween> t = tweens_[i];
        if (t->killed_ || t->parent_ != nullptr) continue;
        // Checked before the pause test, so a paused tween whose target died is dropped too.
        if (!t->targetsAlive()) {
            t->loseTarget();
            continue;
        }
        if (t->paused_ || t->finished_) continue;
        const double dt = t->realTime_ ? realSeconds : gameSeconds;
        // While game time stands still (time scale 0) game-time tweens stand still too, even
        // zero-length ones.
        if (dt <= 0.0) continue;
        // goTo takes a position on the tween's own timeline, not a step: 0.50 s elapsed plus 0.02
        // s gives 0.52.
        t->goTo(t->elapsed_ + dt);
    }
    sweep();
    stepping_ = false;
}

void TweenManager::sweep() {
    // A tween given a parent since it was added leaves the list here; its sequence owns it from
    // then on.
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) {
        return t->killed_ || t->parent_ != nullptr;
    });
}

}  // namespace engine
