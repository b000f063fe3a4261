#pragma once

// BoxShopCommon is the common shop: one scrolling dialog with the coin, crystal and booster
// layers stacked one under the other (and any single shop buttons among them). It can open
// plain or jump to the coin or crystal layer; a jump asked for while the layers are still
// listing waits until every layer has listed and the stack is laid out, and closing the
// dialog before then forgets it.
//
// A scene singleton on the dialog's root, so it is enabled exactly while the dialog is open.
// Holds weak links to its panel, stack and scroll view; its layers (`elements`) are the IShop
// components below it, inactive ones included, found when it awakes. Main thread only.

#include <string>
#include <vector>

#include "core/Singleton.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"

namespace engine {
class Label;
class SceneObject;
class ScrollView;
class Table;
}  // namespace engine

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class IShop;

class BoxShopCommon : public KepaEngine::Tools::Singleton<BoxShopCommon> {
  public:
    static constexpr const char* kShopGold = "ShopGold";
    static constexpr const char* kShopCrystal = "ShopCrystal";
    static constexpr const char* kShopBooster = "ShopBooster";

    engine::Ref<KepaEngine::Tools::UIElement> container;
    // Stacks the layers.
    engine::Ref<engine::Table> table;
    // The window the layers scroll in, and an object at its top edge (it does not scroll).
    engine::Ref<engine::ScrollView> scroll;
    engine::Ref<engine::SceneObject> windowTop;
    engine::Ref<engine::Label> title;
    // Every shop layer under the dialog, inactive ones included.
    std::vector<IShop*> elements;
    engine::RoutineHandle checkStateRoutine;
    // True once every layer has listed and the stack has been laid out.
    bool reposition = false;
    // The layer to jump to once `reposition` is reached: "", "ShopGold" or "ShopCrystal".
    std::string planGoShop;

    // Opens the dialog at the top (the booster button).
    void show();
    // Opens the dialog on the coin layer, at once when the stack is laid out, else as soon as
    // it is.
    void showBoxGold();
    // The same with the crystal layer.
    void showBoxCrystal();
    // Opens the dialog on page 0 (coins), 1 (crystals) or anything else (plain).
    void showPage(int page);
    // Tells whether every layer has listed its rows at least once.
    bool isSubBoxDone() const;
    // Returns the layer whose shop is `shopID`, or none.
    IShop* layer(const std::string& shopID) const;

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Routine checkState();
    void open();
    void goShop(const std::string& shopID);
    // Slides the stack so the top of `shop`'s container meets the window's top.
    void scrollTo(IShop& shop);
};

// Builds the common shop under `ui` (panel depth 64), hidden until opened, with its three
// layers, the no-ads button and their row templates, and wires it to the HUD when there is
// one. Returns the dialog.
BoxShopCommon* buildBoxShopCommon(engine::SceneObject& ui);

}  // namespace Mub
