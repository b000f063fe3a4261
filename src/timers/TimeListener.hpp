#pragma once

// A label that shows the time left on one timer ("1H 2M 5S") and fires onTimeOut when that
// timer is removed.
//
// It owns nothing but its settings. The text goes to `timeLbl`, a sink the scene points at a
// label widget (showOn) or anywhere else; until an event arrives nothing is written to it.
//
// Contract:
//  - When enabled with a listenID that names no live timer, or a zone timer ("Zone" in the
//    ID) of a zone other than the chosen one, the object hides and destroys itself, the grid
//    around it closes the gap, and it never subscribes: a row for a timer that cannot tick
//    has nothing to show.
//  - Otherwise it subscribes to TimeEvent and RemoveTimeEvent while enabled; events of other
//    timers are ignored.
//  - Time left is the target minus the counted time, never below 0, and only the part below
//    one day is shown.

#include <functional>
#include <string>

#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "engine/scene/Component.hpp"

namespace engine {
class Label;
}

namespace Mub {

class TimeListener : public engine::Component,
                     public KepaEngine::Tools::KpEventListener<TimeEvent>,
                     public KepaEngine::Tools::KpEventListener<RemoveTimeEvent> {
  public:
    // Receives each new text of the label.
    using TextSink = std::function<void(const std::string& text)>;

    // The ID of the timer to show; empty shows nothing and never destroys itself.
    std::string listenID;
    // Where the text goes (the label's text setter); may be empty.
    TextSink timeLbl;
    // Called when the timer is removed; may be empty.
    std::function<void()> onTimeOut;

    // Sends the text to `label` from now on (until it is destroyed); nullptr sends it nowhere.
    void showOn(engine::Label* label);

    // Returns the text shown last ("" before the first event).
    const std::string& text() const { return text_; }

    void OnKpEvent(TimeEvent eventType) override;
    void OnKpEvent(RemoveTimeEvent eventType) override;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    // Tells whether listenID names a timer this label can never show.
    bool listensToNothing() const;
    // Has the grid that holds this row (on the parent object) close the gap.
    void repositionParentGrid();

    std::string text_;
    bool subscribed_ = false;
};

}  // namespace Mub
