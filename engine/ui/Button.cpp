/*
 * Turns press, drag and click calls into three looks and one event. The handlers change pressed_
 * or interactable_, state() derives the state from those two flags, and applyState() sets the
 * sprite and either writes the tint or starts a blend that update() carries on. resolve() finds
 * the target widget when first needed and stores its own colour and sprite as the normal look, so
 * it runs before a normal value is read or replaced.
 */
#include "engine/ui/Button.hpp"

#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/Widget.hpp"

namespace engine {

namespace {

Color withRgb(Color rgb, float alpha) {
    return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace

void Button::setInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    applyState(false);
}

ButtonState Button::state() const {
    // Disabled wins over a press that is still held; the press shows again if the button is
    // enabled before release.
    if (!interactable_) return ButtonState::Disabled;
    return pressed_ ? ButtonState::Pressed : ButtonState::Normal;
}

Widget* Button::target() {
    resolve();
    return target_.get();
}

void Button::setTarget(Widget* widget) {
    target_ = widget;
    resolved_ = false;
    // A colour set by the caller survives a change to another widget; with nullptr it is forgotten
    // and the next widget found supplies its own.
    normalColorSet_ = normalColorSet_ && widget != nullptr;
    if (widget != nullptr) resolve();
}

void Button::resolve() {
    if (resolved_ && target_) return;
    if (!target_) {
        target_ = gameObject().getComponent<Widget>();
        if (!target_) target_ = gameObject().getComponentInChildren<Widget>(true);
    }
    Widget* w = target_.get();
    if (w == nullptr) return;
    resolved_ = true;
    if (!normalColorSet_) normalColor_ = w->color();
    if (!normalSpriteSet_) {
        if (auto* s = dynamic_cast<Sprite*>(w)) normalSprite_ = s->spriteName();
    }
}

Color Button::normalColor() {
    resolve();
    return normalColor_;
}

void Button::setNormalColor(Color color) {
    resolve();
    normalColor_ = color;
    normalColorSet_ = true;
    if (state() == ButtonState::Normal) applyState(true);
}

void Button::setPressedColor(Color color) {
    pressedColor_ = color;
    if (state() == ButtonState::Pressed) applyState(true);
}

void Button::setDisabledColor(Color color) {
    disabledColor_ = color;
    if (state() == ButtonState::Disabled) applyState(true);
}

const std::string& Button::normalSprite() {
    resolve();
    return normalSprite_;
}

void Button::setNormalSprite(std::string address) {
    resolve();
    normalSprite_ = std::move(address);
    normalSpriteSet_ = true;
    if (state() == ButtonState::Normal) applyState(true);
}

void Button::setPressedSprite(std::string address) {
    pressedSprite_ = std::move(address);
    if (state() == ButtonState::Pressed) applyState(true);
}

void Button::setDisabledSprite(std::string address) {
    disabledSprite_ = std::move(address);
    if (state() == ButtonState::Disabled) applyState(true);
}

void Button::onPress(bool pressed) {
    // Kept even while disabled, so a button enabled under a held finger comes back to normal
    // when the finger is lifted.
    pressed_ = pressed;
    applyState(false);
}

void Button::onClick() {
    if (interactable_) onClicked();
}

void Button::onPressDragged() {
    pressed_ = false;
    applyState(false);
}

void Button::onDisable() {
    if (!pressed_) return;
    pressed_ = false;
    // Written at once, as a blend would need further update() calls to finish.
    applyState(true);
}

void Button::applyState(bool instantly) {
    resolve();
    Widget* w = target_.get();
    if (w == nullptr) return;
    const ButtonState s = state();
    const Color tint = s == ButtonState::Pressed    ? pressedColor_
                       : s == ButtonState::Disabled ? disabledColor_
                                                    : normalColor_;
    if (auto* sprite = dynamic_cast<Sprite*>(w)) {
        const std::string& wanted =
            s == ButtonState::Pressed && !pressedSprite_.empty()     ? pressedSprite_
            : s == ButtonState::Disabled && !disabledSprite_.empty() ? disabledSprite_
                                                                     : normalSprite_;
        // An empty name reaches the sprite only if setNormalSprite() was called; otherwise the
        // sprite is left alone.
        if (!wanted.empty() || normalSpriteSet_) sprite->setSpriteName(wanted);
    }
    if (instantly || duration_ <= 0.0 || !isLive()) {
        blending_ = false;
        w->setColor(withRgb(tint, w->alpha()));
        return;
    }
    // Starting from the colour on screen lets a release in mid-blend turn back without a jump.
    from_ = w->color();
    to_ = tint;
    elapsed_ = 0.0;
    blending_ = true;
}

void Button::update() {
    if (!blending_) return;
    Widget* w = target_.get();
    if (w == nullptr) {
        blending_ = false;
        return;
    }
    elapsed_ += engine().time().unscaledDeltaTime;
    const float t = static_cast<float>(elapsed_ / duration_);
    // Alpha is read from the widget each frame, so a fade running alongside is kept. With a
    // duration of 0.15 s and 0.05 s elapsed, t is 1/3, and red going from 1 to 0.72 stands near
    // 0.907.
    w->setColor(withRgb(Color::lerp(from_, to_, t), w->alpha()));
    if (t >= 1.0f) blending_ = false;
}

}  // namespace engine
