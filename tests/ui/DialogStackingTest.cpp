// Dialogs opened over each other: the one opened last draws on top whatever depth it was built
// with, its inner panels move with it, and with nothing else open every dialog goes back to
// the depth its builder gave it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Panel.hpp"
#include "support/UiFixture.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"

namespace mubtest {
namespace {

class DialogStackingTest : public UiFixture {
  protected:
    struct Dialog {
        KepaEngine::Tools::UIElement* element = nullptr;
        engine::Panel* panel = nullptr;
        // A scrolling window one above the dialog's panel, as the shop and the album have.
        engine::Panel* window = nullptr;
    };

    DialogStackingTest() {
        ui_ = &root("UI");
        panel(*ui_, 0);
        // Built as the gameplay screen builds them: the new-creature box below the shop.
        unlock = build("BoxUnlock", 50);
        shop = build("BoxShop", 60);
        message = build("BoxMessage", 72);
    }

    Dialog build(const std::string& name, int depth) {
        Mub::kit::DialogFrame frame =
            Mub::kit::buildDialogFrame(*ui_, name, depth, {800, 800}, name);
        Dialog d;
        d.element = frame.element;
        d.panel = frame.root->getComponent<engine::Panel>();
        d.window = &panel(child(*frame.frame, "Window"), depth + 1);
        return d;
    }
    static void open(const Dialog& d) { d.element->showActive(true); }
    static void shut(const Dialog& d) { d.element->closeActive(true); }

    engine::SceneObject* ui_ = nullptr;
    Dialog unlock;
    Dialog shop;
    Dialog message;
};

TEST_F(DialogStackingTest, TheDialogOpenedLastDrawsOnTop) {
    struct Step {
        const char* what;
        std::vector<int> depths;  // unlock, shop, message panels after the step (open or not)
    };
    const auto act = [this](const std::string& what) {
        const char verb = what[0];
        const std::string who = what.substr(1);
        const Dialog& d = who == "unlock" ? unlock : who == "shop" ? shop : message;
        if (verb == '+') open(d);
        if (verb == '-') shut(d);
    };
    const Step steps[] = {
        {"+shop", {50, 60, 72}},
        {"+unlock", {62, 60, 72}},   // above the shop's window (61)
        {"+message", {62, 60, 72}},  // already above both
        {"-message", {62, 60, 72}},
        {"-unlock", {62, 60, 72}},  // a closed dialog keeps its depth until it opens again
        {"+unlock", {62, 60, 72}},  // the shop is open: above it again
        {"-unlock", {62, 60, 72}},
        {"-shop", {62, 60, 72}},
        {"+unlock", {50, 60, 72}},  // alone: back to its own depth
        {"+shop", {50, 60, 72}},    // built above it anyway
        {"+message", {50, 60, 72}},
        {"-unlock", {50, 60, 72}},
        {"+unlock", {74, 60, 72}},  // over the message's window (73)
    };
    for (const Step& step : steps) {
        act(step.what);
        const std::vector<int> depths{unlock.panel->depth(), shop.panel->depth(),
                                      message.panel->depth()};
        EXPECT_EQ(depths, step.depths) << "after " << step.what;
        for (const Dialog* d : {&unlock, &shop, &message}) {
            EXPECT_EQ(d->window->depth(), d->panel->depth() + 1) << "after " << step.what;
        }
    }
}

TEST_F(DialogStackingTest, AnOpenDialogTakesTheTouchesOfTheOnesBelow) {
    open(shop);
    open(unlock);
    frames();
    // The point is on the shop's dim and the box's: the box opened later takes it.
    engine::SceneObject* hit = input.objectAt({0, 900});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->parent(), &unlock.element->gameObject());
}

TEST_F(DialogStackingTest, PanelsThatAreNotDialogsDoNotCount) {
    // A HUD band above the dialogs' base depths, and an effect panel: neither is a dialog.
    panel(child(*ui_, "Hud"), 90);
    open(unlock);
    EXPECT_EQ(unlock.panel->depth(), 50);
    // An element that does not stack is not an open dialog either.
    shop.element->stackAboveOpen = false;
    open(shop);
    shut(unlock);
    open(unlock);
    EXPECT_EQ(unlock.panel->depth(), 50);
}

}  // namespace
}  // namespace mubtest
