/*
 * Builds interface pieces in code, from single sprites and labels up to a dialog frame and a
 * scrolling list. The larger builders use the smaller ones: a button is a sprite made pressable
 * with a caption on it, and the dialog frame stacks sprites, a title and a pressable close sprite
 * under one panel. New objects hang under the parent passed in, at positions local to it, and
 * callers get references or pointers to adjust them further.
 */
#include "ui/WidgetKit.hpp"

#include <utility>

#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Sprite.hpp"
#include "ui/UIElement.hpp"

namespace Mub::kit {

engine::Sprite& addSprite(engine::SceneObject& parent, const std::string& name,
                          const std::string& picture, engine::Vec2 at, engine::Vec2 size, int depth,
                          bool sliced) {
    engine::SceneObject* o = parent.createChild(name);
    o->setLocalPosition(engine::Vec3(at));
    auto* sprite = o->addComponent<engine::Sprite>();
    sprite->setSpriteName(picture);
    sprite->setType(sliced ? engine::SpriteType::Sliced : engine::SpriteType::Simple);
    sprite->setSize(size);
    sprite->setDepth(depth);
    return *sprite;
}

engine::Label& addLabel(engine::SceneObject& parent, const std::string& name,
                        const std::string& text, engine::Vec2 at, engine::Vec2 size, float fontSize,
                        int depth) {
    engine::SceneObject* o = parent.createChild(name);
    o->setLocalPosition(engine::Vec3(at));
    auto* label = o->addComponent<engine::Label>();
    label->setText(text);
    label->setSize(size);
    label->setFontSize(fontSize);
    label->setDepth(depth);
    label->setColor(kInk);
    return *label;
}

engine::Label& addCaption(engine::SceneObject& parent, const std::string& name,
                          const std::string& text, engine::Vec2 at, engine::Vec2 size,
                          float fontSize, int depth, bool wrap) {
    engine::Label& label = addLabel(parent, name, text, at, size, fontSize, depth);
    label.setBold(true);
    label.setColor(engine::Color::white());
    label.setOutline(3.0f, kTitleOutline);
    label.setOverflow(engine::Overflow::ShrinkContent);
    label.setWrap(wrap);
    return label;
}

engine::Button& makePressable(engine::SceneObject& object, std::function<void()> onClick) {
    // A collider already on the object is kept, whereas a Button is added on every call, so call
    // this once per object.
    if (object.getComponent<engine::BoxCollider>() == nullptr) {
        object.addComponent<engine::BoxCollider>();
    }
    auto* button = object.addComponent<engine::Button>();
    // Calling an empty std::function throws, so it is not added; a handler can still be joined to
    // onClicked later.
    if (onClick) button->onClicked.add(std::move(onClick));
    return *button;
}

engine::Button& addButton(engine::SceneObject& parent, const std::string& name,
                          const std::string& caption, engine::Vec2 at, engine::Vec2 size, int depth,
                          std::function<void()> onClick) {
    engine::Sprite& face = addSprite(parent, name, "UI/ButtonNormal", at, size, depth, true);
    engine::Button& button = makePressable(face.gameObject(), std::move(onClick));
    button.setNormalSprite("UI/ButtonNormal");
    button.setPressedSprite("UI/ButtonPressed");
    button.setDisabledSprite("UI/ButtonDisabled");
    if (!caption.empty()) {
        // Sits on the face, one depth above it. A 300 x 100 button gets a 260 x 70 caption box and
        // font size 42; a captioned button must be wider than 40 and higher than 30 to leave room
        // for the box.
        addCaption(face.gameObject(), "Caption", caption, {0, 4}, {size.x - 40.0f, size.y - 30.0f},
                   size.y * 0.42f, depth + 1);
    }
    return button;
}

DialogFrame buildDialogFrame(engine::SceneObject& parent, const std::string& name, int panelDepth,
                             engine::Vec2 frameSize, const std::string& title) {
    DialogFrame d;
    d.root = parent.createChild(name);
    // Hidden while it is put together: the dialog's hooks first run when it is opened.
    d.root->setActive(false);
    d.root->addComponent<engine::Panel>()->setDepth(panelDepth);
    d.element = d.root->addComponent<KepaEngine::Tools::UIElement>();
    d.element->_fadeAnimation = true;
    // A dialog opened while others are up draws above them.
    d.element->stackAboveOpen = true;

    // Within the dialog the depths run dim 0, card 1, header 2, title 3, close 4; content added to
    // the card needs a depth above 1 to show over it.
    engine::Sprite& dim = addSprite(*d.root, "Dim", "UI/Panel", {0, 0}, {1080, 1920}, 0, true);
    dim.setColor({0.0f, 0.0f, 0.0f, 0.55f});
    // The dimmed screen takes every touch, so nothing behind the dialog reacts while it is up.
    dim.gameObject().addComponent<engine::BoxCollider>();

    engine::Sprite& card = addSprite(*d.root, "Frame", "UI/Dialog", {0, 0}, frameSize, 1, true);
    d.frame = &card.gameObject();
    // Header and close button are placed relative to the card, y up: a 900 x 1200 card has top
    // 600, the header at (0, 600) and the close button at (410, 570).
    const float top = frameSize.y / 2.0f;
    engine::Sprite& header =
        addSprite(*d.frame, "Header", "UI/Header", {0, top}, {620, 150}, 2, true);
    d.title = &addLabel(header.gameObject(), "Title", title, {0, 6}, {520, 100}, 60.0f, 3);
    d.title->setBold(true);
    d.title->setColor(engine::Color::white());
    d.title->setOutline(4.0f, kTitleOutline);
    d.title->setOverflow(engine::Overflow::ShrinkContent);

    engine::Sprite& closeSprite = addSprite(
        *d.frame, "Close", "UI/Close", {frameSize.x / 2.0f - 40.0f, top - 30.0f}, {112, 112}, 4);
    // The handler copies a Ref instead of capturing the local d by reference, which would dangle
    // after the return, and tests it so that a click on an empty reference does nothing.
    engine::Ref<KepaEngine::Tools::UIElement> element(d.element);
    d.close = &makePressable(closeSprite.gameObject(), [element] {
        if (element) element->close();
    });
    return d;
}

ScrollList addScrollList(engine::SceneObject& card, engine::Vec2 at, engine::Vec2 windowSize,
                         float rowPitch, int panelDepth) {
    ScrollList list;
    // The window clips and scrolls; the card behind it stays on its own object, still.
    engine::SceneObject* window = card.createChild("List");
    window->setLocalPosition(engine::Vec3(at));
    auto* panel = window->addComponent<engine::Panel>();
    // The clip belongs to this panel. When the card is part of a stacking dialog that gets raised,
    // this depth moves by the same amount.
    panel->setDepth(panelDepth);
    panel->setClipRect({0.0f, 0.0f}, windowSize);
    list.scroll = window->addComponent<engine::ScrollView>();
    list.scroll->movement = engine::ScrollMovement::Vertical;
    list.scroll->disableDragIfFits = true;

    list.rows = window->createChild("Rows");
    // Half a pitch under the window's upper edge: a window 600 high with rows of 120 puts this
    // object at 300 - 60 = 240.
    list.rows->setLocalPosition({0.0f, windowSize.y / 2.0f - rowPitch / 2.0f, 0.0f});
    auto* grid = list.rows->addComponent<engine::Grid>();
    grid->arrangement = engine::Arrangement::Horizontal;
    // One cell per line turns the horizontal arrangement into a single column of full-width rows.
    grid->maxPerLine = 1;
    grid->cellWidth = windowSize.x;
    grid->cellHeight = rowPitch;
    grid->pivot = {0.5f, 1.0f};
    return list;
}

}  // namespace Mub::kit
