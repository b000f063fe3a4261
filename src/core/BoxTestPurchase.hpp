#pragma once

// The test store's confirmation: the product's name, what kind of purchase it is and its
// price, a plain notice that this is a test purchase and no money is charged, and Buy and
// Cancel. Buy completes the purchase; Cancel (or the close button) fails it.
//
// It is the test store's view (engine::TestStore): the store opens and closes it; the dialog
// hands the player's choice back to the store. buildBoxTestPurchase makes it and sets it as
// the view of its engine's store (when the engine sells through the test store). Main thread
// only.

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/services/Store.hpp"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class BoxTestPurchase : public engine::Component {
  public:
    // Shows the dialog for `product`.
    void open(const engine::StoreProduct& product);
    // Takes the dialog off the screen.
    void close();
    // The buttons: hand the choice to the store.
    void buy();
    void cancel();

    engine::Ref<KepaEngine::Tools::UIElement> container;
    engine::Ref<engine::Label> productName;
    engine::Ref<engine::Label> kind;
    engine::Ref<engine::Label> price;

  protected:
    // Closed by anything but its buttons (the window's Escape closes the top dialog): the
    // purchase is cancelled, so it never waits behind a dialog that is gone.
    void onDisable() override;

  private:
    bool open_ = false;
};

// Builds the dialog (hidden) under `parent`, above the game's dialogs, and makes it the view
// of the engine's test store. Returns it.
BoxTestPurchase* buildBoxTestPurchase(engine::SceneObject& parent);

}  // namespace Mub
