/*
 * Applies the chosen or unchosen state to the tab's look, then tells its listeners. Pressed(bool)
 * first has lookUp() find the components, then stores the flag and sets colours and pictures, and
 * raises the event and calls the hook last, so both see the finished state.
 */
#include "ui/KepaTab.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RawTexture.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/Widget.hpp"
#include "ui/EventDelegate.hpp"

namespace KepaEngine::Tools {

engine::SceneObject& KepaTab::targetObject() {
    engine::SceneObject* t = target.get();
    return t != nullptr ? *t : gameObject();
}

void KepaTab::lookUp() {
    if (lookedUp_ && (!_button || _button.get())) return;
    lookedUp_ = true;
    _button = gameObject().getComponent<engine::Button>();
    engine::SceneObject& t = targetObject();
    _widget = t.getComponent<engine::Widget>();
    _sprite = t.getComponent<engine::Sprite>();
    _sprite2D = t.getComponent<engine::RawTexture>();
}

engine::Button* KepaTab::button() {
    lookUp();
    return _button.get();
}

// Runs in full even when the value is unchanged: a second Pressed(true) raises eventOnPressed
// again.
void KepaTab::Pressed(bool value) {
    lookUp();
    _pressed = value;
    const engine::Color c = value ? colorPressed : colorNormal;
    engine::Button* b = _button.get();
    if (!ignoreColor) {
        if (engine::Widget* w = _widget.get()) w->setColor(c);
        if (b != nullptr) b->setNormalColor(c);
    }
    // These widgets come from the tab's own object, not from the target, and are recoloured even
    // when ignoreColor is set.
    if (includeChild) {
        for (engine::Widget* w : gameObject().getComponentsInChildren<engine::Widget>(true))
            w->setColor(c);
    }
    if (engine::Sprite* s = _sprite.get(); s && !normalSprite.empty() && !pressedSprite.empty()) {
        const std::string& picture = value ? pressedSprite : normalSprite;
        s->setSpriteName(picture);
        if (b != nullptr) b->setNormalSprite(picture);
    }
    if (engine::RawTexture* t = _sprite2D.get();
        t && !normalSprite2D.empty() && !pressedSprite2D.empty()) {
        const std::string& picture = value ? pressedSprite2D : normalSprite2D;
        t->setTextureName(picture);
        if (b != nullptr) b->setNormalSprite(picture);
    }
    if (value) {
        eventOnPressed();
    } else {
        eventOnUnPress();
    }
    doSomeThingOnPressed();
}

void KepaTab::setParrameter(EventDelegate& pEvent) {
    // A delegate with no parameter, or with more than one, keeps what it has.
    if (pEvent.parameterCount() == 1) pEvent.parameter = _index;
}

}  // namespace KepaEngine::Tools
