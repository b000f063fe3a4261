/*
 * Holds shared timers and looks them up by address or by id. Null and repeats of the same object
 * are turned away by add, which find relies on when it dereferences entries unchecked.
 */
#include "timers/TimeCounterInfoCollection.hpp"

#include <algorithm>

namespace Mub {

void TimeCounterInfoCollection::add(Timer timer) {
    // Sameness is by address, so two timers with equal ids can both be held; find then returns the
    // earlier one.
    if (!timer || contains(timer.get())) return;
    timers_.push_back(std::move(timer));
}

bool TimeCounterInfoCollection::remove(const TimeCounterInfo* timer) {
    const auto it = std::find_if(timers_.begin(), timers_.end(),
                                 [timer](const Timer& held) { return held.get() == timer; });
    if (it == timers_.end()) return false;
    timers_.erase(it);
    return true;
}

void TimeCounterInfoCollection::clear() {
    timers_.clear();
}

bool TimeCounterInfoCollection::contains(const TimeCounterInfo* timer) const {
    if (timer == nullptr) return false;
    return std::any_of(timers_.begin(), timers_.end(),
                       [timer](const Timer& held) { return held.get() == timer; });
}

TimeCounterInfo* TimeCounterInfoCollection::find(std::string_view id) const {
    for (const Timer& timer : timers_) {
        if (timer->id == id) return timer.get();
    }
    return nullptr;
}

TimeCounterInfoCollection::Timer TimeCounterInfoCollection::share(
    const TimeCounterInfo* timer) const {
    for (const Timer& held : timers_) {
        // Copying the pointer makes the caller a co-owner, so the timer outlives a later remove.
        if (held.get() == timer) return held;
    }
    return nullptr;
}

}  // namespace Mub
