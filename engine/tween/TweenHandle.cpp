#include "engine/tween/TweenHandle.hpp"

#include "engine/tween/Tween.hpp"

namespace engine {

TweenHandle::TweenHandle(Tween& tween) : tween_(tween.weak_from_this()) {}

Tween* TweenHandle::get() const {
    // The manager (or a sequence) keeps the tween alive; the lock only checks that it does.
    std::shared_ptr<Tween> t = tween_.lock();
    return t && t->isActive() ? t.get() : nullptr;
}

bool TweenHandle::isPlaying() const {
    Tween* t = get();
    return t != nullptr && t->isPlaying();
}

void TweenHandle::kill(bool complete) {
    if (Tween* t = get()) t->kill(complete);
}

void TweenHandle::complete() {
    if (Tween* t = get()) t->complete();
}

void TweenHandle::killAndReset(bool complete) {
    kill(complete);
    reset();
}

}  // namespace engine
