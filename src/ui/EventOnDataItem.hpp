#pragma once

// EventOnDataItem is an action a list entry passes its record to: the buy button of a shop
// row, the claim button of a mission. Listeners receive the record as std::any holding the
// entry's record type (`std::any_cast<const ShopRow&>(data)`).
//
// A value type: copying it copies the list of listeners, so a dialog can hand the same
// actions to every entry it binds (an entry that is reused collects them again; see
// BaseNormalBox::executeInfos).

#include <any>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace KepaEngine::Tools {

class EventOnDataItem {
  public:
    using Listener = std::function<void(const std::any& data)>;

    // Adds a listener; an empty function is ignored.
    void AddListener(Listener listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    // Removes every listener.
    void RemoveAllListeners() { listeners_.clear(); }
    // Returns the number of listeners.
    std::size_t listenerCount() const { return listeners_.size(); }

    // Calls every listener with `data`, in order of addition. Listeners added meanwhile wait
    // for the next call.
    void Invoke(const std::any& data) const {
        const std::vector<Listener> snapshot = listeners_;
        for (const Listener& l : snapshot)
            l(data);
    }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace KepaEngine::Tools
