#pragma once

// Ref<T> is the weak reference every cross-object link in the game uses: it remembers the
// target and shares the target's liveness anchor, so once the engine has destroyed the target
// get() answers nullptr and the Ref tests false; it never dangles. Copying a Ref is cheap
// (one shared pointer). Two Refs compare equal when they read the same target, so two Refs to
// destroyed objects are both "none" and equal.
//
// isDestroyed(p) is the game's "none or destroyed" test for a raw pointer or a Ref. A raw
// pointer is only safe while its target is known to be alive (within the frame it was read);
// keep a Ref across frames.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/scene/Object.hpp"

namespace engine {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), anchor_(target ? target->liveness() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get())) {}

    // Returns the target, or nullptr when there is none or it was destroyed.
    T* get() const { return anchor_ && anchor_->alive ? target_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    // Returns the target; reading through a none Ref is the caller's bug (nullptr).
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    // Forgets the target.
    void reset() {
        target_ = nullptr;
        anchor_.reset();
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return get() == other.get();
    }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

  private:
    T* target_ = nullptr;
    std::shared_ptr<detail::LivenessAnchor> anchor_;
};

// Tells whether p is none or its object was destroyed.
template <class T>
bool isDestroyed(const T* p) {
    return p == nullptr || p->isDestroyed();
}

// Tells whether r reads as none (never set, reset, or its target destroyed).
template <class T>
bool isDestroyed(const Ref<T>& r) {
    return r.get() == nullptr;
}

}  // namespace engine
