/*
 * Drives a UIElement through showing, hiding, animated opening and closing, and delayed actions,
 * and checks the order of its events along with the panel's alpha and the object's position. The
 * fixture wires the events to a shared string log; tests advance the engine with step() and read
 * the log with take(), which empties it so that a check sees just what came since the last one.
 * Enabling the object in the fixture constructor already records entries, so a test that compares
 * the log either expects them or calls take() first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Panel.hpp"
#include "support/UiFixture.hpp"
#include "ui/UIElement.hpp"

namespace mubtest {
namespace {

using KepaEngine::Tools::UIElement;

class UIElementTest : public UiFixture {
  protected:
    // Steps are 1/8 s so the 0.25 s fade and the 0.5 s slide end exactly on a frame.
    static constexpr double kStep = 0.125;

    UIElementTest() {
        object = &root("Dialog");
        object->setLocalPosition({0, 200, 0});
        object->setActive(false);  // wired before its first enabling
        dialogPanel = &panel(*object, 10);
        element = object->addComponent<UIElement>();
        // Builds a callback that appends one fixed name. The names are string literals, so keeping
        // the bare pointer in the returned lambda is fine for as long as the element may call it.
        const auto record = [this](const char* what) {
            return [this, what] { log.emplace_back(what); };
        };
        element->onEnableEvent.add(record("enable"));
        element->onStartEvent.add(record("start"));
        element->onDisableEvent.add(record("disable"));
        element->onInitEvent.add(record("init"));
        element->onEnableLateFrameEvent.add(record("late"));
        element->onCompleteTweenShow.add(record("shown"));
        element->onStartClose.add(record("closing"));
        // Assigned, not added: this is a single callback beside the event lists. The tests expect
        // it right after the onStartClose entry.
        element->conCustomStartClose = record("custom");
        object->setActive(true);
    }
    // The engine outlives the log: nothing may be recorded once the test is over.
    ~UIElementTest() override {
        // Destroying the object here, and running a frame after it, makes any last events arrive
        // while the log member still exists.
        object->destroy();
        frames();
    }

    // Two steps make 0.25 s and cover a fade; four make 0.5 s and cover a slide.
    void step(int n = 1) { frames(n, kStep); }
    // Returns the log so far and empties it.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    engine::SceneObject* object = nullptr;
    engine::Panel* dialogPanel = nullptr;
    UIElement* element = nullptr;
    std::vector<std::string> log;
};

TEST_F(UIElementTest, EnablingRaisesItsEventsAndTheLateEventAtTheSecondFrame) {
    EXPECT_EQ(take(), (std::vector<std::string>{"enable", "start"}));
    step();
    EXPECT_EQ(take(), (std::vector<std::string>{"init"}));
    step();
    EXPECT_EQ(take(), (std::vector<std::string>{"late"}));
    // Three more quiet frames show that the late event belongs to the enabling and is not raised
    // on every frame.
    step(3);
    EXPECT_TRUE(take().empty());

    object->setActive(false);
    object->setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"disable", "enable", "start"}));
    step();
    EXPECT_TRUE(take().empty()) << "init is raised once only";
    step();
    EXPECT_EQ(take(), (std::vector<std::string>{"late"}));
}

TEST_F(UIElementTest, RelativeShowingCountsItsUsers) {
    struct Call {
        const char* what;  // "on", "off", "on+", "off+", "show+", "hide+"
        int relative;
        bool shown;
    };
    // State carries over from row to row, so their order matters. Two counted shows give 2, one
    // counted hide leaves 1, and a plain "off" at 1 neither hides the object nor changes the
    // count. The count may fall below zero: from -1 a counted show gives 0 and still shows, while
    // plain calls at -1 show and hide without touching it.
    const std::vector<Call> calls = {
        {"on+", 1, true},   {"on+", 2, true},    {"off+", 1, true},   {"off", 1, true},
        {"off+", 0, false}, {"show+", 1, true},  {"hide+", 0, false}, {"hide+", -1, false},
        {"on+", 0, true},   {"off+", -1, false}, {"on", -1, true},    {"off", -1, false},
    };
    object->setActive(false);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const std::string what = calls[i].what;
        if (what == "on") element->setActive(true, false);
        if (what == "off") element->setActive(false, false);
        if (what == "on+") element->setActive(true, true);
        if (what == "off+") element->setActive(false, true);
        if (what == "show+") element->showRelative();
        if (what == "hide+") element->hideRelative();
        EXPECT_EQ(element->relative, calls[i].relative) << "call " << i << " " << what;
        EXPECT_EQ(object->activeSelf(), calls[i].shown) << "call " << i << " " << what;
    }
}

TEST_F(UIElementTest, FadeAndSlideFromTheRightRunTogether) {
    element->_fadeAnimation = true;
    element->_moveAnimation = "MoveRight";
    object->setActive(false);
    dialogPanel->setAlpha(0.0f);
    take();

    element->show();
    EXPECT_TRUE(object->activeSelf());
    // The slide's start is set inside show(), before a frame runs: 1080 to the right of the
    // resting x of 0, with y kept at 200.
    EXPECT_EQ(object->localPosition(), (engine::Vec3{1080, 200, 0}));
    step();
    EXPECT_GT(dialogPanel->alpha(), 0.0f);
    EXPECT_LT(dialogPanel->alpha(), 1.0f);
    step();
    EXPECT_FLOAT_EQ(dialogPanel->alpha(), 1.0f);
    // Tweens run before the late stage of the frame.
    EXPECT_EQ(take(), (std::vector<std::string>{"enable", "start", "init", "shown", "late"}));
    EXPECT_GT(object->localPosition().x, 1.0f) << "the slide takes twice as long as the fade";
    step(2);
    EXPECT_EQ(object->localPosition(), (engine::Vec3{0, 200, 0}));
    EXPECT_TRUE(take().empty()) << "shown fires once";
}

TEST_F(UIElementTest, EveryOpeningFadesInTheSameWayTheFirstIncluded) {
    element->_fadeAnimation = true;
    // Built opaque and hidden, as every dialog is before its first opening.
    object->setActive(false);
    ASSERT_FLOAT_EQ(dialogPanel->alpha(), 1.0f);
    auto opening = [this] {
        element->show();
        // Samples at 0, 1/16, 2/16 and 3/16 s all lie inside the 0.25 s fade, so even the last
        // must stay below 1. The two steps after the loop then bring the fade to its end.
        std::vector<float> seen{dialogPanel->alpha()};
        for (int i = 0; i < 3; ++i) {
            frames(1, 1.0 / 16.0);
            seen.push_back(dialogPanel->alpha());
        }
        step(2);
        return seen;
    };
    const std::vector<float> first = opening();
    EXPECT_FLOAT_EQ(first.front(), 0.0f);
    EXPECT_GT(first[1], 0.0f);
    EXPECT_LT(first[3], 1.0f);
    element->close();
    step(3);
    ASSERT_FALSE(object->activeSelf());
    // The first opening began with an opaque panel, this one with a panel faded out by close().
    // Equal samples show that show() does not start from whatever alpha it finds.
    EXPECT_EQ(opening(), first);
    EXPECT_FLOAT_EQ(dialogPanel->alpha(), 1.0f);
}

TEST_F(UIElementTest, SlideFromTheLeftWithoutTheWordRight) {
    element->_moveAnimation = "FromLeft";
    object->setActive(false);
    element->show();
    EXPECT_FLOAT_EQ(object->localPosition().x, -1080.0f);
    step(4);
    EXPECT_EQ(object->localPosition(), (engine::Vec3{0, 200, 0}));
}

TEST_F(UIElementTest, AnimatedCloseBeginsWithItsEventsAndEndsInactive) {
    element->_fadeAnimation = true;
    // Lets the init and late events pass first, so that they cannot mix with the closing events
    // checked below.
    step(2);
    take();
    element->close();
    EXPECT_EQ(take(), (std::vector<std::string>{"closing", "custom"}));
    // The closing events come at once, but the object has to stay active until the fade ends, or
    // there would be nothing left to draw. Its disable event therefore comes last.
    EXPECT_TRUE(object->activeSelf());
    step();
    EXPECT_TRUE(object->activeSelf());
    EXPECT_LT(dialogPanel->alpha(), 1.0f);
    step();
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FLOAT_EQ(dialogPanel->alpha(), 0.0f);
    EXPECT_EQ(take(), (std::vector<std::string>{"disable"}));

    element->close();
    EXPECT_TRUE(take().empty()) << "closing an inactive element raises nothing";
}

TEST_F(UIElementTest, TheLastShowOrCloseWins) {
    element->_fadeAnimation = true;
    element->close();
    step();
    element->show();  // overtakes the close: the element must stay
    // Four steps are twice the time the overtaken close needed, so if its ending still ran, the
    // object would be inactive by now.
    step(4);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_FLOAT_EQ(dialogPanel->alpha(), 1.0f);

    element->close();
    step();
    element->setActive(true, true);  // an immediate show overtakes a running close too
    step(4);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_FLOAT_EQ(dialogPanel->alpha(), 1.0f);
}

TEST_F(UIElementTest, ASlideOnlyElementComesBackVisibleAndReportsItsShow) {
    element->_moveAnimation = "Right";
    step(2);
    element->close();  // closing fades out as it slides
    step(4);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FLOAT_EQ(dialogPanel->alpha(), 0.0f);
    take();

    element->show();
    // The close left alpha at 0 and this element has no fade-in to raise it, so show() must
    // restore full alpha itself or the slide would be invisible.
    EXPECT_FLOAT_EQ(dialogPanel->alpha(), 1.0f);
    // Three steps are 0.375 s, short of the 0.5 s slide; the fourth ends it and raises "shown".
    // There is no "init" because the first frames already used it up.
    step(3);
    EXPECT_EQ(take(), (std::vector<std::string>{"enable", "start", "late"}));
    step();
    EXPECT_EQ(take(), (std::vector<std::string>{"shown"}));
    EXPECT_EQ(object->localPosition(), (engine::Vec3{0, 200, 0}));
}

TEST_F(UIElementTest, WithoutAnimationShowAndCloseAreImmediate) {
    object->setActive(false);
    take();
    element->show();
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(take(), (std::vector<std::string>{"enable", "start", "shown"}));
    element->change();
    EXPECT_FALSE(object->activeSelf());
    // Without an animation the object is deactivated before the closing callbacks run, so
    // "disable" comes first here, the reverse of the animated close.
    EXPECT_EQ(take(), (std::vector<std::string>{"disable", "closing", "custom"}));
    element->stepEnable();
    EXPECT_TRUE(object->activeSelf());
}

TEST_F(UIElementTest, DelayActionWaitsGameSeconds) {
    int calls = 0;
    element->delayAction(0.3, [&] { ++calls; });
    // Two steps reach 0.25 s, short of 0.3 s; the third reaches 0.375 s and runs the action. The
    // later steps show that it does not repeat.
    step(2);
    EXPECT_EQ(calls, 0);
    step();
    EXPECT_EQ(calls, 1);
    step(4);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace mubtest
