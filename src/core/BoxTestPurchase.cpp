/*
 * Builds the purchase confirmation and links it to the test store in both directions. The store
 * shows and hides the dialog through the two view callbacks, and a button press goes back to it as
 * confirm(true) or confirm(false). The buttons do not hide the dialog themselves; that is left to
 * the store's close callback. The open_ flag is shared by open, close and onDisable, and tells a
 * closing the store asked for from one that came from elsewhere.
 */
#include "core/BoxTestPurchase.hpp"

#include <string>
#include <utility>

#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/services/TestStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "shops/ShopText.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"

namespace Mub {

namespace {

// Above the game's dialogs (a purchase is asked for from one of them), below an advertisement.
constexpr int kPurchasePanelDepth = 400;

// Gives null when the engine sells through another kind of store, so callers check the result
// before using it.
engine::TestStore* testStoreOf(engine::Engine& engine) {
    return dynamic_cast<engine::TestStore*>(&engine::Store::of(engine));
}

}  // namespace

void BoxTestPurchase::open(const engine::StoreProduct& product) {
    // Set for as long as the store has the dialog open; onDisable reads it to know whether a
    // purchase still needs an answer.
    open_ = true;
    if (engine::Label* l = productName.get()) l->setText(product.title);
    // The kind's name forms the last part of the text key, so a new product kind needs its own
    // "testStore.kind." entry.
    if (engine::Label* l = kind.get())
        l->setText(
            shoptext::text("testStore.kind." + std::string(engine::productKindName(product.kind))));
    if (engine::Label* l = price.get()) l->setText(product.price);
    if (KepaEngine::Tools::UIElement* element = container.get()) element->show();
}

void BoxTestPurchase::close() {
    // Cleared before the element closes: if closing disables this component, onDisable then finds
    // false and does not cancel a purchase the store has already settled.
    open_ = false;
    if (KepaEngine::Tools::UIElement* element = container.get()) element->close();
}

void BoxTestPurchase::onDisable() {
    // Reads and clears the flag in one step, so the cancel below is sent at most once per opening,
    // even if the store's answer leads back into close().
    if (!std::exchange(open_, false)) return;
    cancel();
}

void BoxTestPurchase::buy() {
    if (engine::TestStore* store = testStoreOf(engine())) store->confirm(true);
}

void BoxTestPurchase::cancel() {
    if (engine::TestStore* store = testStoreOf(engine())) store->confirm(false);
}

BoxTestPurchase* buildBoxTestPurchase(engine::SceneObject& parent) {
    kit::DialogFrame d = kit::buildDialogFrame(parent, "BoxTestPurchase", kPurchasePanelDepth,
                                               {860, 1080}, shoptext::text("testStore.title"));
    auto* box = d.root->addComponent<BoxTestPurchase>();
    box->container = d.element;
    // The callbacks below capture this Ref instead of the raw pointer, because the store and the
    // buttons may hold them longer than the component lives; each one tests it and does nothing
    // once the component is gone.
    engine::Ref<BoxTestPurchase> self(box);
    // Closing the dialog is saying no: the purchase must not stay waiting behind it.
    d.close->onClicked.clear();
    d.close->onClicked.add([self] {
        if (self) self->cancel();
    });

    engine::SceneObject& frame = *d.frame;
    // The product, kind and price labels start empty; open() fills them each time from the product
    // it is given.
    engine::Label& name = kit::addLabel(frame, "Product", "", {0, 330}, {740, 100}, 64.0f, 3);
    name.setBold(true);
    box->productName = &name;
    engine::Label& kind = kit::addLabel(frame, "Kind", "", {0, 250}, {740, 60}, 40.0f, 3);
    kind.setColor(kit::kPale);
    box->kind = &kind;
    engine::Label& price = kit::addLabel(frame, "Price", "", {0, 120}, {740, 150}, 110.0f, 3);
    price.setBold(true);
    price.setColor(kit::kTitleOutline);
    box->price = &price;

    engine::Sprite& notice =
        kit::addSprite(frame, "Notice", "UI/Panel", {0, -110}, {740, 230}, 2, true);
    kit::addSprite(notice.gameObject(), "Icon", "Icons/Shop", {-290, 0}, {120, 120}, 3);
    engine::Label& text =
        kit::addLabel(notice.gameObject(), "Text", shoptext::text("testStore.notice"), {60, 0},
                      {560, 200}, 42.0f, 3);
    text.setBold(true);

    kit::addButton(frame, "Cancel", shoptext::text("testStore.cancel"), {-190, -380}, {320, 140}, 3,
                   [self] {
                       if (self) self->cancel();
                   });
    engine::Button& buy = kit::addButton(frame, "Buy", shoptext::text("testStore.buy"), {190, -380},
                                         {320, 140}, 3, [self] {
                                             if (self) self->buy();
                                         });
    buy.setNormalSprite("UI/ButtonGreen");
    // The face is given the same sprite name as the button's normal state, so the two agree.
    if (auto* face = buy.gameObject().getComponent<engine::Sprite>())
        face->setSpriteName("UI/ButtonGreen");

    // With any other store no view is set, and the dialog is still built and returned but nothing
    // here opens it.
    if (engine::TestStore* store = testStoreOf(d.root->engine())) {
        store->setView({
            [self](const engine::StoreProduct& product) {
                if (self) self->open(product);
            },
            [self] {
                if (self) self->close();
            },
        });
    }
    return box;
}

}  // namespace Mub
