#pragma once

// The live timers: the one list the timer service counts every frame and the game manager
// and the database add to and remove from. It belongs to the player's database (which also
// keeps the saved restore timers); the game manager and the timer service point at it.
//
// Contract:
//  - A timer is in the list at most once (compared as the same object); adding it again, or
//    adding none, does nothing.
//  - Entries share ownership of their timer, so a timer being told about (TimeEvent) lives
//    on while it is removed from the list and from the database in the middle of a walk.
//  - forEach / forEachReverse walk the timers that were in the list when the walk began and
//    skip any that were removed before the walk reached them; timers added during a walk are
//    not visited by it. Walks may nest. Direct index access (size/at) has none of that safety.
//  - Main thread only.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "timers/TimeCounterInfo.hpp"

namespace Mub {

class TimeCounterInfoCollection {
  public:
    using Timer = std::shared_ptr<TimeCounterInfo>;

    // Appends `timer`; nothing when it is none or already in the list.
    void add(Timer timer);
    // Removes `timer`; returns false (nothing changed) when it is not in the list.
    bool remove(const TimeCounterInfo* timer);
    // Empties the list.
    void clear();

    // Tells whether that very timer is in the list.
    bool contains(const TimeCounterInfo* timer) const;
    // Returns the first timer whose id equals `id`, or none.
    TimeCounterInfo* find(std::string_view id) const;
    // Returns the shared entry of `timer`, or none when it is not in the list.
    Timer share(const TimeCounterInfo* timer) const;

    std::size_t size() const { return timers_.size(); }
    bool empty() const { return timers_.empty(); }
    // Returns the timer at `index` (no bounds check beyond the standard library's).
    TimeCounterInfo& at(std::size_t index) const { return *timers_.at(index); }
    // Returns the entries in list order.
    const std::vector<Timer>& timers() const { return timers_; }

    // Calls fn(timer) for every timer in list order, by the walk rule above.
    template <class F>
    void forEach(F&& fn) const {
        const std::vector<Timer> walk = timers_;
        for (const Timer& timer : walk) {
            if (contains(timer.get())) fn(*timer);
        }
    }
    // Calls fn(timer) for every timer from the last to the first, by the walk rule above.
    template <class F>
    void forEachReverse(F&& fn) const {
        const std::vector<Timer> walk = timers_;
        for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
            if (contains(it->get())) fn(**it);
        }
    }

  private:
    std::vector<Timer> timers_;
};

}  // namespace Mub
