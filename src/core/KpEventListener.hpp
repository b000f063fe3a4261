#pragma once

// The receiving side of the event bus. A component that wants events of type T implements
// KpEventListener<T>; one that wants several types implements the interface once per type and
// gets one OnKpEvent overload per type:
//
//     class MapLayer : public engine::Component,
//                      public KpEventListener<AddCreatureEvent>,
//                      public KpEventListener<UnlockNewEra> {
//         void OnKpEvent(AddCreatureEvent e) override;
//         void OnKpEvent(UnlockNewEra e) override;
//     };
//
// Every KpEventListener<T> carries its own KpEventListenerBase (no virtual inheritance), so the
// bus can turn a stored base back into the right KpEventListener<T> with a plain static_cast.
// A listener that is destroyed while still subscribed takes itself off the bus, so a forgotten
// RemoveListener costs a missed event, never a call into a dead object.

namespace KepaEngine::Tools {

// Marker base the bus keeps in its lists. Unsubscribes itself from every type on destruction.
class KpEventListenerBase {
  public:
    KpEventListenerBase() = default;
    // Copies are new listeners: a copy is not subscribed even when its source is.
    KpEventListenerBase(const KpEventListenerBase&) noexcept {}
    KpEventListenerBase& operator=(const KpEventListenerBase&) noexcept { return *this; }
    virtual ~KpEventListenerBase();
};

// Receives events of type T, copied into each call, on the main thread.
template <class T>
class KpEventListener : public KpEventListenerBase {
  public:
    // Handles one raised event; may subscribe, unsubscribe or raise further events.
    virtual void OnKpEvent(T eventType) = 0;
};

}  // namespace KepaEngine::Tools
