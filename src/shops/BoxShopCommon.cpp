/*
 * Opens the common shop and slides it to a layer, splitting a jump in two when the layers are not
 * ready. Enabling the dialog starts a routine that polls the layers once a frame, lays out the
 * stack and then raises `reposition`. A jump asked for before that is parked in `planGoShop` and
 * replayed by the routine; a later one scrolls at once.
 */
#include "shops/BoxShopCommon.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Table.hpp"
#include "engine/ui/UiBounds.hpp"
#include "shops/IShop.hpp"
#include "shops/ShopText.hpp"
#include "ui/UIElement.hpp"

namespace Mub {

void BoxShopCommon::onAwake() {
    elements.clear();
    for (engine::Component* component :
         gameObject().getComponentsInChildren<engine::Component>(true)) {
        if (auto* shop = dynamic_cast<IShop*>(component)) elements.push_back(shop);
    }
}

void BoxShopCommon::onEnable() {
    reposition = false;
    stopRoutine(checkStateRoutine);
    checkStateRoutine = startRoutine(checkState());
}

void BoxShopCommon::onDisable() {
    stopRoutine(checkStateRoutine);
    planGoShop.clear();
}

// A dialog without layers counts as done, so the stack is still laid out.
bool BoxShopCommon::isSubBoxDone() const {
    for (const IShop* shop : elements) {
        if (!shop->isInitDone()) return false;
    }
    return true;
}

IShop* BoxShopCommon::layer(const std::string& shopID) const {
    for (IShop* shop : elements) {
        if (shop->shopID() == shopID) return shop;
    }
    return nullptr;
}

engine::Routine BoxShopCommon::checkState() {
    while (!isSubBoxDone())
        co_await engine::nextFrame();
    if (engine::Table* stack = table.get()) stack->reposition();
    reposition = true;
    // goShop() parks no names but the gold and crystal ones, so the else branch means crystal.
    // `reposition` has to be true by now, or goShop() would park the jump again instead of
    // scrolling.
    if (planGoShop.empty()) co_return;
    if (planGoShop == kShopGold) {
        showBoxGold();
    } else {
        showBoxCrystal();
    }
}

void BoxShopCommon::open() {
    if (engine::Label* ribbon = title.get()) ribbon->setText(shoptext::text("shopCommon.title"));
    if (KepaEngine::Tools::UIElement* element = container.get()) {
        element->show();
    } else {
        gameObject().setActive(true);
    }
}

void BoxShopCommon::show() {
    open();
    if (engine::ScrollView* view = scroll.get()) view->resetPosition();
}

void BoxShopCommon::showBoxGold() {
    goShop(kShopGold);
}

void BoxShopCommon::showBoxCrystal() {
    goShop(kShopCrystal);
}

void BoxShopCommon::showPage(int page) {
    if (page == 0) {
        showBoxGold();
    } else if (page == 1) {
        showBoxCrystal();
    } else {
        show();
    }
}

void BoxShopCommon::goShop(const std::string& shopID) {
    // Opening comes before the test: enabling a closed dialog resets `reposition`, so a true left
    // from the last opening cannot cause a scroll over an old layout.
    open();
    if (!reposition) {
        planGoShop = shopID;
        return;
    }
    planGoShop.clear();
    if (IShop* shop = layer(shopID)) scrollTo(*shop);
}

void BoxShopCommon::scrollTo(IShop& shop) {
    engine::ScrollView* view = scroll.get();
    engine::SceneObject* target = shop.getContainer();
    engine::SceneObject* edge = windowTop.get();
    if (view == nullptr || target == nullptr || edge == nullptr) return;
    const auto bounds = engine::widgetBounds(*target);
    if (!bounds) return;
    view->stopMoving();
    // With the window's edge at y 5 and the layer's top at 2, the stack moves by +3.
    view->springBy({0.0f, edge->worldPosition().y - bounds->top()});
}

}  // namespace Mub
