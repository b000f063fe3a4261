#pragma once

// Delegate<Args...> is a list of callbacks that a widget raises (a button's clicks, a scroll
// view finishing a drag, a widget being drawn). Listeners are called in order of addition and
// may add or remove listeners, or destroy the widget's object, while being called: a raise
// walks a snapshot, and a listener removed during a raise is not called after its removal.
//
//     button->onClick.add([&] { shop.open(); });

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Delegate {
  public:
    using Id = std::uint64_t;
    using Fn = std::function<void(Args...)>;

    // Adds a listener and returns its ID (never 0); an empty function is refused with 0.
    Id add(Fn fn) {
        if (!fn) return 0;
        const Id id = nextId_++;
        entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(fn), true}));
        return id;
    }
    // Removes the listener with that ID; unknown IDs are ignored.
    void remove(Id id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->live = false;
                entries_.erase(it);
                return;
            }
        }
    }
    // Removes every listener.
    void clear() {
        for (auto& e : entries_)
            e->live = false;
        entries_.clear();
    }
    // Tells whether no listener is registered.
    bool empty() const { return entries_.empty(); }
    // Returns the number of listeners.
    std::size_t size() const { return entries_.size(); }

    // Calls every listener with args, in order of addition.
    void operator()(Args... args) const {
        if (entries_.empty()) return;
        const auto snapshot = entries_;
        for (const auto& e : snapshot) {
            if (e->live) e->fn(args...);
        }
    }

  private:
    struct Entry {
        Id id;
        Fn fn;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    Id nextId_ = 1;
};

}  // namespace engine
