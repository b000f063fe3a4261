/*
 * Builds the zone purchase dialog and carries one pending purchase through it. buildBoxUnlockZone
 * makes the widgets and links them to the box; show stores the callback, fills the texts and opens
 * the dialog. The button leads to confirm, which takes the callback out before closing, because
 * the start of a close clears whatever is still pending. Every other way of closing therefore ends
 * without a purchase.
 */
#include "map/BoxUnlockZone.hpp"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "data/catalogue/ZoneObject.hpp"
#include "economy/objExtend.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "map/ItemPicture.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"
#include "util/LocalizedString.hpp"

namespace Mub {

using KepaEngine::Tools::translateTerm;

namespace {

constexpr engine::Vec2 kUnlockFrame{860.0f, 1060.0f};
constexpr engine::Vec2 kUnlockPicture{460.0f, 330.0f};

}  // namespace

void BoxUnlockZone::show(const ZoneObject& zone, std::function<void()> unlock) {
    // Replaces a purchase still pending from an earlier call, so the box holds one at most.
    unlock_ = std::move(unlock);
    const std::string name = zone.displayNameItem.Value();
    // The price is rounded for display: 1500 shows as "1.5K" and 1250 as "1.3K". The same text
    // goes into the message and onto the button, so the two agree.
    const std::string cost = KepaEngine::Tools::objExtend::ToKMBTA(zone.moneyToUnlock);
    if (engine::Label* label = zoneName.get()) label->setText(name);
    if (engine::Label* label = message.get()) {
        // The pattern comes from the translations and is known only at run time, hence
        // fmt::runtime. Its first argument is the zone name and its second the cost.
        label->setText(fmt::format(fmt::runtime(translateTerm("zone.unlock.text")), name, cost));
    }
    if (engine::Label* label = price.get()) label->setText(cost);
    if (engine::Sprite* shown = picture.get()) {
        showItemPicture(*shown, zone, "Default", kUnlockPicture);
    }
    if (KepaEngine::Tools::UIElement* element = container.get()) {
        element->show();
    } else {
        gameObject().setActive(true);
    }
}

void BoxUnlockZone::confirm() {
    // Emptied before close(), whose onStartClose handler calls forgetPurchase and would drop the
    // callback. A second press finds nothing left to run, and the callback may itself call show()
    // without its new purchase being wiped here.
    std::function<void()> unlock = std::exchange(unlock_, nullptr);
    if (KepaEngine::Tools::UIElement* element = container.get()) element->close();
    if (unlock) unlock();
}

bool BoxUnlockZone::isOpen() const {
    const KepaEngine::Tools::UIElement* element = container.get();
    return element != nullptr && element->gameObject().activeInHierarchy();
}

BoxUnlockZone* buildBoxUnlockZone(engine::SceneObject& parent) {
    kit::DialogFrame d = kit::buildDialogFrame(parent, "BoxUnlockZone", BoxUnlockZone::kPanelDepth,
                                               kUnlockFrame, translateTerm("zone.unlock.title"));
    auto* box = d.root->addComponent<BoxUnlockZone>();
    box->container = d.element;
    // Closed by its cross, the box forgets the purchase it was asked about.
    engine::Ref<BoxUnlockZone> self(box);
    // This handler and the button's hold a Ref and ask it at each call, so neither acts on a box
    // that is gone.
    d.element->onStartClose.add([self] {
        if (BoxUnlockZone* live = self.get()) live->forgetPurchase();
    });
    engine::SceneObject& frame = *d.frame;

    // The card is 500 by 370, 40 more than the picture each way, and sits one depth below it,
    // which leaves a border of 20 on each side.
    kit::addSprite(frame, "PictureCard", "UI/Slot", {0, 250},
                   {kUnlockPicture.x + 40.0f, kUnlockPicture.y + 40.0f}, 2, true);
    box->picture = &kit::addSprite(frame, "Picture", "", {0, 250}, kUnlockPicture, 3);
    engine::Label& name = kit::addLabel(frame, "ZoneName", "", {0, 20}, {760, 80}, 58.0f, 3);
    name.setBold(true);
    name.setOverflow(engine::Overflow::ShrinkContent);
    box->zoneName = &name;
    engine::Label& text = kit::addLabel(frame, "Message", "", {0, -140}, {780, 200}, 40.0f, 3);
    text.setOverflow(engine::Overflow::ShrinkContent);
    box->message = &text;

    // The button gets no text of its own, since caption, coin and price are laid side by side on
    // its face. Taking positions as centres, they span about -235 to 15, 14 to 86 and 90 to 240,
    // within the button's half width of 260.
    engine::Button& unlock = kit::addButton(frame, "Unlock", "", {0, -380}, {520, 150}, 4, [self] {
        if (BoxUnlockZone* live = self.get()) live->confirm();
    });
    engine::SceneObject& face = unlock.gameObject();
    kit::addCaption(face, "Caption", translateTerm("zone.unlock.button"), {-110, 6}, {250, 90},
                    58.0f, 5);
    kit::addSprite(face, "Coin", "Icons/Coin", {50, 6}, {72, 72}, 5);
    engine::Label& cost =
        kit::addCaption(face, "Price", "", {165, 6}, {150, 80}, 50.0f, 5, /*wrap=*/false);
    box->price = &cost;
    return box;
}

}  // namespace Mub
