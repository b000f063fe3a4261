/*
 * Plays the rise and fade of a coin label. buildCoinJump puts the component, its text and a coin
 * picture together; rise resets them, then runs a move and a fade side by side and switches the
 * object off when the fade ends.
 */
#include "map/CoinJump.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"

namespace Mub {

void CoinJump::setAlpha(float value) {
    if (label) label->setAlpha(value);
    if (icon) icon->setAlpha(value);
}

void CoinJump::rise(const std::string& quantity, engine::Vec3 from) {
    engine::SceneObject& object = gameObject();
    // Ends what an earlier rise left running; otherwise its last callback could switch the label
    // off in the middle of the new rise.
    engine::tween::killTarget(object);
    if (label) label->setText(quantity);
    object.setLocalPosition(from);
    setAlpha(1.0f);
    engine::tween::moveYTo(object, from.y + kRise, kRiseSeconds)
        .setEase(engine::Ease::InQuad)
        .bindTo(*this);
    engine::Sequence& fade = engine::tween::sequence();
    // One second at full alpha plus the half-second fade gives 1.5 s, so the fade ends together
    // with the move.
    fade.appendInterval(1.0);
    fade.append(engine::tween::floatTo(
        1.0f, 0.0f, 0.5, [this](float a) { setAlpha(a); }, &object));
    fade.appendCallback([this] { gameObject().setActive(false); });
    fade.setTarget(object).bindTo(*this);
}

void buildCoinJump(engine::SceneObject& root) {
    auto* jump = root.addComponent<CoinJump>();
    auto* text = root.addComponent<engine::Label>();
    text->setSize({300.0f, 80.0f});
    text->setFontSize(56.0f);
    text->setBold(true);
    text->setOutline(4.0f, {0.35f, 0.2f, 0.05f, 1.0f});
    text->setColor({1.0f, 0.93f, 0.45f, 1.0f});
    text->setOverflow(engine::Overflow::ResizeFreely);
    text->setDepth(1);
    jump->label = text;
    engine::SceneObject* coin = root.createChild("Coin");
    coin->setLocalPosition({-130.0f, 0.0f, 0.0f});
    auto* picture = coin->addComponent<engine::Sprite>();
    picture->setSpriteName("Icons/Coin");
    picture->setSize({64.0f, 64.0f});
    jump->icon = picture;
}

}  // namespace Mub
