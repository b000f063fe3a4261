/*
 * Builds the HUD's three message dialogs and looks up translated text. The public builders pass
 * their own name, depth, text terms and picture to one private builder, so a change of layout or
 * closing there reaches all three. Texts are resolved through hudText while a panel is built, and
 * the UIElement returned is the one its OK button closes.
 */
#include "progression/HudPanels.hpp"

#include "engine/l10n/Localization.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"

namespace Mub {

using KepaEngine::Tools::UIElement;

namespace {

constexpr int kNotEnoughDepth = 70;
constexpr int kFullSlotDepth = 72;

// One message, an item picture above it and an OK button that closes the panel.
UIElement* buildMessagePanel(engine::SceneObject& parent, const std::string& name, int depth,
                             const std::string& titleTerm, const std::string& textTerm,
                             const std::string& picture) {
    kit::DialogFrame frame =
        kit::buildDialogFrame(parent, name, depth, {860, 720}, hudText(titleTerm));
    kit::addSprite(*frame.frame, "Picture", picture, {0, 150}, {150, 150}, 2);
    engine::Label& message =
        kit::addLabel(*frame.frame, "Message", hudText(textTerm), {0, -40}, {720, 220}, 44.0f, 3);
    message.setOverflow(engine::Overflow::ShrinkContent);
    // The handler holds a Ref rather than the raw pointer, so a press after the element is gone
    // finds it empty and does nothing.
    engine::Ref<UIElement> element(frame.element);
    kit::addButton(*frame.frame, "Ok", hudText("hud.ok"), {0, -245}, {360, 130}, 4, [element] {
        if (element) element->close();
    });
    return frame.element;
}

}  // namespace

std::string hudText(const std::string& term) {
    engine::Engine* current = engine::Engine::current();
    // Without a running engine nothing can translate, so the term itself is the text. The result
    // is a plain string: a label given it does not follow a later change of language by itself.
    if (current == nullptr) return term;
    return current->extension<engine::Localization>().translate(term);
}

UIElement* buildBoxNotEnoughCrystal(engine::SceneObject& parent) {
    return buildMessagePanel(parent, "BoxNotEnoughCrystal", kNotEnoughDepth,
                             "hud.notEnoughCrystal.title", "hud.notEnoughCrystal.text",
                             "Icons/Crystal");
}

UIElement* buildBoxNotEnoughCoin(engine::SceneObject& parent) {
    return buildMessagePanel(parent, "BoxNotEnoughCoin", kNotEnoughDepth, "hud.notEnoughCoin.title",
                             "hud.notEnoughCoin.text", "Icons/Coin");
}

UIElement* buildBoxFullSlot(engine::SceneObject& parent) {
    return buildMessagePanel(parent, "BoxFullSlot", kFullSlotDepth, "hud.fullSlot.title",
                             "hud.fullSlot.text", "UI/FullSlot");
}

}  // namespace Mub
