/*
 * Plays touches against a button on a sprite and checks its state, look and click count. Touches
 * are given to the input first and take effect when frames() runs, while calls on the button
 * itself are checked without a frame in between. SetUp makes tints immediate, so only the blend
 * test has to step through time. Dragging, disabling and hiding are covered as ways a press ends
 * without a click.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.hpp"
#include "engine/ui/Sprite.hpp"
#include "support/UiFixture.hpp"

namespace mubtest {
namespace {

using engine::ButtonState;
using engine::Color;

class ButtonTest : public UiFixture {
  protected:
    engine::Sprite* face = nullptr;
    engine::Button* button = nullptr;
    int clicks = 0;

    void SetUp() override {
        face = &widget<engine::Sprite>(root(), "button", {0, 0}, {200, 100});
        face->setSpriteName("Button");
        face->setColor({1.0f, 0.8f, 0.6f, 0.5f});
        face->gameObject().addComponent<engine::BoxCollider>();
        // The sprite already has its picture and tint here. No test setup gives the button a
        // normal look, so it takes that from the sprite.
        button = face->gameObject().addComponent<engine::Button>();
        // With no blend time a new state shows its full colour at once.
        button->setDuration(0);
        button->setPressedSprite("ButtonDown");
        button->onClicked.add([this] { ++clicks; });
    }
};

TEST_F(ButtonTest, EachStateShowsItsTintAndPictureAndKeepsTheAlpha) {
    // The state colours have alpha 1 while the sprite has 0.5, so a tint that also wrote alpha
    // would show up in the check.
    button->setPressedColor({0.5f, 0.5f, 0.5f, 1.0f});
    button->setDisabledColor({0.2f, 0.2f, 0.2f, 1.0f});
    struct Step {
        const char* what;
        ButtonState state;
        Color rgb;
        const char* sprite;
    };
    EXPECT_EQ(button->normalColor(), (Color{1.0f, 0.8f, 0.6f, 0.5f}));

    // Walk the states one after the other and check the look after each.
    const auto check = [&](const Step& s) {
        // The checks below are shared by all the steps, so the trace names the one that failed.
        SCOPED_TRACE(s.what);
        EXPECT_EQ(button->state(), s.state);
        EXPECT_FLOAT_EQ(face->color().r, s.rgb.r);
        EXPECT_FLOAT_EQ(face->color().g, s.rgb.g);
        EXPECT_FLOAT_EQ(face->color().b, s.rgb.b);
        EXPECT_FLOAT_EQ(face->color().a, 0.5f);
        EXPECT_EQ(face->spriteName(), s.sprite);
    };
    input.press(0, 0);
    frames();
    check({"pressed", ButtonState::Pressed, {0.5f, 0.5f, 0.5f}, "ButtonDown"});
    input.release(0, 0);
    frames();
    check({"released", ButtonState::Normal, {1.0f, 0.8f, 0.6f}, "Button"});
    button->setInteractable(false);
    check({"disabled", ButtonState::Disabled, {0.2f, 0.2f, 0.2f}, "Button"});
    input.press(0, 0);
    frames();
    check({"pressed while disabled", ButtonState::Disabled, {0.2f, 0.2f, 0.2f}, "Button"});
    // The finger is lifted before the button is enabled; with it still down the button would come
    // back as pressed.
    input.release(0, 0);
    frames();
    button->setInteractable(true);
    check({"enabled again", ButtonState::Normal, {1.0f, 0.8f, 0.6f}, "Button"});
    // The button is in its normal state, so the new colour and picture must appear immediately,
    // again without touching alpha.
    button->setNormalColor({0.0f, 1.0f, 0.0f, 1.0f});
    button->setNormalSprite("Other");
    check({"new normal look", ButtonState::Normal, {0.0f, 1.0f, 0.0f}, "Other"});
}

TEST_F(ButtonTest, ClicksOnlyWhenEnabledAndReleasedOverIt) {
    tap({0, 0});
    EXPECT_EQ(clicks, 1);
    input.press(0, 0);
    // The press starts on the button but ends far outside its 200 by 100 area, so it is no click.
    input.release(500, 500);
    frames();
    EXPECT_EQ(clicks, 1);
    button->setInteractable(false);
    tap({0, 0});
    EXPECT_EQ(clicks, 1);
    button->setInteractable(true);
    button->onClicked.add([this] { clicks += 10; });
    tap({0, 0});
    // Both listeners hear the last tap: 1 from before, plus 1, plus 10.
    EXPECT_EQ(clicks, 12);
}

TEST_F(ButtonTest, DisabledButtonStillTakesTheTouch) {
    // A larger touchable lies beneath at depth -1. It hears nothing while the button's collider is
    // on, even though the button is disabled, and gets the tap once that collider is off.
    auto& under = touchable(root("under"), "under", {0, 0}, {400, 400}, -1);
    auto& p = probe(under);
    button->setInteractable(false);
    tap({0, 0});
    EXPECT_TRUE(p.log.empty());
    face->gameObject().getComponent<engine::BoxCollider>()->setEnabled(false);
    tap({0, 0});
    EXPECT_FALSE(p.log.empty());
}

TEST_F(ButtonTest, TintBlendsOverItsDurationInRealTime) {
    button->setDuration(0.2);
    button->setPressedColor({0.0f, 0.0f, 0.0f, 1.0f});
    engine.setTimeScale(0.0f);  // a paused game: buttons still answer
    input.press(0, 0);
    frames(1, 0.0);  // the press lands; the blend starts from the normal colour
    frames(1, 0.1);
    // Half of the 0.2 seconds has passed, so red is halfway from 1 to 0 and green halfway from 0.8
    // to 0. The time scale is 0, so the blend cannot be using game time.
    EXPECT_NEAR(face->color().r, 0.5f, 1e-4f);
    EXPECT_NEAR(face->color().g, 0.4f, 1e-4f);
    frames(1, 0.1);
    EXPECT_NEAR(face->color().r, 0.0f, 1e-4f);
    // A frame beyond the blend's end must leave the colour where it arrived.
    frames(1, 0.1);
    EXPECT_NEAR(face->color().r, 0.0f, 1e-4f);
}

TEST_F(ButtonTest, EnabledUnderAHeldFingerItReturnsToNormalOnRelease) {
    button->setInteractable(false);
    input.press(0, 0);
    frames();
    // The finger has been down since before, and the button takes up that press as soon as it is
    // enabled.
    button->setInteractable(true);
    EXPECT_EQ(button->state(), ButtonState::Pressed);
    input.release(300, 300);
    frames();
    EXPECT_EQ(button->state(), ButtonState::Normal);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, APressThatTurnsIntoADragLetsGoOfTheButton) {
    input.press(0, 0);
    frames();
    input.move(0, 30);  // within the click threshold: still a press
    frames();
    EXPECT_EQ(button->state(), ButtonState::Pressed);
    // Somewhere between 30 and 60 units the press becomes a drag, and the button drops its pressed
    // look while the finger is still down.
    input.move(0, 60);
    frames();
    EXPECT_EQ(button->state(), ButtonState::Normal);
    EXPECT_FLOAT_EQ(face->color().r, 1.0f);
    EXPECT_EQ(face->spriteName(), "Button");
    input.release(0, 0);  // back over the button: a drag still never clicks
    frames();
    EXPECT_EQ(button->state(), ButtonState::Normal);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, HidingAPressedButtonForgetsThePress) {
    input.press(0, 0);
    frames();
    EXPECT_EQ(button->state(), ButtonState::Pressed);
    // No frame follows: hiding has to reset both state and look by itself, or the button would
    // reappear pressed.
    face->gameObject().setActive(false);
    EXPECT_EQ(button->state(), ButtonState::Normal);
    EXPECT_FLOAT_EQ(face->color().r, 1.0f);
    EXPECT_EQ(face->spriteName(), "Button");
}

TEST_F(ButtonTest, TargetIsFoundBelowWhenTheObjectHasNoWidget) {
    auto& holder = root("holder");
    holder.addComponent<engine::BoxCollider>()->setSize({100, 100});
    auto& icon = widget<engine::Sprite>(holder, "icon", {0, 0}, {100, 100});
    // The holder has a collider but nothing to tint, so the button looks to its child for the
    // sprite.
    auto* b = holder.addComponent<engine::Button>();
    EXPECT_EQ(b->target(), &icon);
}

}  // namespace
}  // namespace mubtest
