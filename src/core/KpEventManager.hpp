#pragma once

// The game's typed event bus. A sender builds a small event record and raises it; every
// listener subscribed to that record's type is called at once, on the main thread, before
// TriggerEvent returns. Senders never know their receivers. Nothing here is locked: all
// subscriptions and raises happen on the main thread.
//
// One bus per engine (an engine extension, made on the first subscription), reached through
// the static calls below: they use the bus of engine::Engine::current(), so each new engine —
// each app start, each test — starts with nobody subscribed. Code that runs without an engine
// shares one process-wide bus instead. Unsubscribing (and a listener's destruction) takes the
// listener off whichever bus it is on, even while another engine is current.
//
// - Subscribing appends to the type's list; a listener is never in a list twice.
// - A raise walks the list from the newest subscriber to the oldest.
// - A listener subscribed during a raise gets only later events (it sits behind the walk).
// - A listener removed during a raise, itself or any other, is not called by that raise if the
//   walk has not reached it yet; nobody is skipped or called twice because of it. Removal while
//   a raise is running blanks the listener's slot instead of shifting the list, and the list is
//   compacted when the last raise walking it returns, so the walk never reads past the end and
//   never calls a listener that has just been unsubscribed (and may be about to be destroyed).
// - Raises may nest, also for the same type.
// - A type has an entry only while someone listens to it (checked again after each raise).
// - Nothing is caught around a receiver: an exception ends the raise and propagates; the bus
//   stays consistent.

#include <cstddef>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "core/KpEventListener.hpp"

namespace KepaEngine::Tools {

class KpEventManager {
  public:
    KpEventManager() = delete;

    // Subscribes listener to events of type T; does nothing when it already is, or for nullptr.
    template <class T>
    static void AddListener(KpEventListener<T>* listener) {
        if (listener == nullptr) return;
        add(typeid(T), listener, dynamic_cast<const void*>(listener));
    }

    // Unsubscribes listener from events of type T; silent when it was not subscribed.
    template <class T>
    static void RemoveListener(KpEventListener<T>* listener) {
        if (listener == nullptr) return;
        remove(typeid(T), listener);
    }

    // Delivers newEvent to every listener of T, newest subscriber first; silent with none.
    template <class T>
    static void TriggerEvent(const T& newEvent) {
        Raise raise(typeid(T));
        for (std::size_t i = raise.count(); i-- > 0;) {
            if (KpEventListenerBase* listener = raise.at(i)) {
                static_cast<KpEventListener<T>*>(listener)->OnKpEvent(newEvent);
            }
        }
    }

    // Returns whether receiver (compared as one whole object) is subscribed to type.
    template <class R>
    requires std::is_polymorphic_v<R>
    static bool SubscriptionExists(std::type_index type, const R* receiver) {
        return receiver != nullptr && exists(type, dynamic_cast<const void*>(receiver));
    }

    // Returns whether type has an entry, that is at least one subscribed listener.
    static bool HasEntry(std::type_index type);

    // Returns how many listeners are subscribed to type (0 when it has no entry).
    static std::size_t ListenerCount(std::type_index type);

    // Drops every subscription of every type on the current bus; raises in progress call
    // nobody further.
    static void Clear();

  private:
    friend class KpEventListenerBase;

    // Pins one type's list for the length of a raise; see the removal rule above.
    class Raise {
      public:
        explicit Raise(std::type_index type);
        Raise(const Raise&) = delete;
        Raise& operator=(const Raise&) = delete;
        ~Raise();

        // Returns how many slots the list had when the raise began.
        std::size_t count() const { return count_; }
        // Returns the listener in slot i, or nullptr when it was removed meanwhile.
        KpEventListenerBase* at(std::size_t i) const;

      private:
        std::type_index type_;
        void* map_ = nullptr;
        void* list_ = nullptr;
        std::size_t count_ = 0;
    };

    static void add(std::type_index type, KpEventListenerBase* listener, const void* identity);
    static void remove(std::type_index type, const KpEventListenerBase* listener);
    static bool exists(std::type_index type, const void* identity);
    static void forget(const KpEventListenerBase* listener);
};

}  // namespace KepaEngine::Tools
