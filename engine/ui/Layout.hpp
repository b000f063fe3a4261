#pragma once

// Layout is the base of the components that place the children of their object (grid,
// table, recycling wrap layout), so code that refreshes a list can ask whatever layout its
// container carries to place the children again:
//
//     for (Layout* l : container.getComponents<Layout>()) l->reposition();
//
// A layout places its children once when it starts, at once on reposition(), and at its
// next update after repositionLater().

#include "engine/scene/Component.hpp"
#include "engine/ui/Delegate.hpp"

namespace engine {

class Layout : public Component {
  public:
    // Places the children now.
    virtual void reposition() = 0;
    // Asks for the children to be placed at the layout's next update.
    void repositionLater() { pending_ = true; }
    // Tells whether a repositionLater is still waiting.
    bool repositionPending() const { return pending_; }

    // Raised after every reposition.
    Delegate<> onReposition;

  protected:
    Layout() = default;
    void start() override { reposition(); }
    void update() override {
        if (pending_) reposition();
    }
    // Called by reposition implementations once done.
    void repositioned() {
        pending_ = false;
        onReposition();
    }

  private:
    bool pending_ = false;
};

}  // namespace engine
