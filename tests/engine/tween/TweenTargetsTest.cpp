/*
 * Checks the alpha, colour and fill tweens against a component that records its writes. Tweens are
 * started from either the object or the component, and the tests cover clamping, a missing
 * property and the component's removal.
 */
#include <gtest/gtest.h>

#include "TweenFixture.hpp"

namespace engine {
namespace {

using TweenTargetsTest = TweenFixture;

TEST_F(TweenTargetsTest, FadeColourAndFillReachTheirValuesAndStayInRange) {
    SceneObject& o = object();
    Swatch* w = o.addComponent<Swatch>();
    // Alpha starts at 1, so it is set to 0 to give the fade a distance to cover.
    w->setAlpha(0);
    tween::fadeTo(o, 1, 1.0).setEase(Ease::OutBack);
    // Red is asked to go to 2 and must stop at 1, while blue falls from 1 to 0 and the elastic
    // curve would carry it below.
    tween::colorTo(*w, Color{2, 0.5f, 0, 1}, 1.0).setEase(Ease::OutElastic);
    tween::fillTo(o, 0.5f, 1.0).setEase(Ease::Linear);
    for (int i = 0; i < 32; ++i) {
        engine.tick(1.0 / 32);
        ASSERT_LE(w->alpha(), 1.0f) << "an overshooting curve must not push alpha past 1";
        ASSERT_LE(w->color().r, 1.0f);
        ASSERT_GE(w->color().b, 0.0f);
    }
    EXPECT_FLOAT_EQ(w->alpha(), 1.0f);
    EXPECT_EQ(w->color(), (Color{1, 0.5f, 0, 1}));
    EXPECT_FLOAT_EQ(w->fillAmount(), 0.5f);
}

TEST_F(TweenTargetsTest, AWidgetTweenDiesWithItsComponent) {
    SceneObject& o = object();
    Swatch* w = o.addComponent<Swatch>();
    tween::fadeTo(*w, 0, 1.0);
    engine.tick(0.25);
    w->destroy();
    run(1.0);  // the sanitizer catches any write into the freed component
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTargetsTest, AnObjectWithoutThePropertyGetsATweenThatOnlyKeepsTime) {
    SceneObject& bare = object("bare");
    // Neither property exists on the bare object, yet the steps still take 0.5 + 0.25 seconds, so
    // the callback waits until 0.75.
    tween::sequence()
        .append(tween::fadeTo(bare, 0, 0.5))
        .append(tween::fillTo(bare, 1, 0.25))
        .appendCallback(note("after"));
    engine.tick(0.5);
    EXPECT_TRUE(events.empty());
    engine.tick(0.25);
    EXPECT_EQ(events, std::vector<std::string>{"after"});
}

TEST_F(TweenTargetsTest, KillTargetFindsAWidgetTweenByItsComponent) {
    SceneObject& o = object();
    Swatch* w = o.addComponent<Swatch>();
    // Started through the object but killed through the component, so the tween must have recorded
    // the component it found.
    tween::fadeTo(o, 0, 1.0);
    engine.tick(0.25);
    const int writes = w->writes;
    EXPECT_EQ(tween::killTarget(*w), 1);
    run(1.0);
    EXPECT_EQ(w->writes, writes);
}

}  // namespace
}  // namespace engine
