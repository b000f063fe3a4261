/*
 * Rolls strips of symbols through speeding up, full speed and braking, and checks that they come
 * to rest on whole positions. The strip() helper configures a reel while it is off and then
 * switches it on; startRoll() begins the motion and frames() advances it by fixed time steps.
 * Scroll is measured in strip lengths and wraps at 1, so expected distances are fractions of the
 * strip plus whole turns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Templates.hpp"
#include "support/UiFixture.hpp"
#include "ui/IElementReset.hpp"
#include "ui/KepaParallax.hpp"
#include "ui/KepaParallaxElement.hpp"

namespace mubtest {
namespace {

using KepaEngine::Tools::KepaParallax;
using KepaEngine::Tools::KepaParallaxElement;

// A reel symbol that counts its wraps and its resets.
class Symbol : public KepaParallaxElement, public KepaEngine::Tools::IElementReset {
  public:
    int wraps = 0;
    int resets = 0;
    // Counted to show that a roll resets each symbol once, at whatever speed and for however many
    // turns it runs.
    void resetToBegin() override { ++resets; }

  protected:
    void onOutSide() override { ++wraps; }
};

class ParallaxTest : public UiFixture {
  protected:
    // Builds a strip of `count` symbols `distance` apart that runs at `speed` strip lengths a
    // second (from `from`, reaching it in a second, when given) and begins to stop after
    // `atMax` seconds at that speed.
    KepaParallax& strip(int count, float distance, float speed, float atMax,
                        std::optional<float> from = std::nullopt) {
        auto& reel = root("Reel");
        // The reel stays off until its symbols and settings are in place, because switching it on
        // is what lays out the strip.
        reel.setActive(false);
        for (int i = 0; i < count; ++i)
            child(reel, "Symbol" + std::to_string(i)).addComponent<Symbol>();
        auto* s = reel.addComponent<KepaParallax>();
        s->distance = distance;
        // Without `from` the start speed equals the top speed, so the strip moves at full speed
        // from the first frame.
        s->startSpeed = from.value_or(speed);
        s->maxSpeed = speed;
        s->durationToMaxSpeed = 1.0f;
        s->durationAtMaxSpeed = atMax;
        s->countRoll = 3;
        s->timeStop = 2.0f;
        // A straight curve spreads the braking distance evenly over the two seconds of timeStop.
        s->curveStop = [](float t) { return t; };
        reel.setActive(true);
        return *s;
    }
    static std::vector<float> heights(const KepaParallax& s) {
        std::vector<float> ys;
        for (const KepaParallaxElement* e : s.Elements())
            ys.push_back(e->gameObject().localPosition().y);
        return ys;
    }
    static void expectNear(const std::vector<float>& got, const std::vector<float>& want) {
        // A failed ASSERT leaves this helper only, not the calling test; it is here to keep the
        // loop from indexing past the shorter list.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 0.01f) << "element " << i;
    }
};

TEST_F(ParallaxTest, ElementsRestEvenlyAlongTheStrip) {
    KepaParallax& s = strip(10, 100, 1, 0.3f);
    EXPECT_FLOAT_EQ(s.totalSize, 1000.0f);
    const std::vector<float> rest = heights(s);
    for (int i = 0; i < 10; ++i) {
        // Ten symbols 100 apart make a strip of 1000 centred on zero, from -500 to 500. The first
        // centre is half a step in, at -450, which as an offset is (-450 + 500) / 1000 = 0.05.
        EXPECT_FLOAT_EQ(rest[i], -450.0f + 100.0f * i);
        EXPECT_NEAR(s.Elements()[i]->offsetElement, 0.05f + 0.1f * i, 1e-6f);
        EXPECT_EQ(s.Elements()[i]->index, i);
    }
    EXPECT_FLOAT_EQ(KepaParallax::convertPointToOffset(-450, 1000), 0.05f);
    EXPECT_FLOAT_EQ(KepaParallax::convertOffsetToPos(0.05f, 1000), -450.0f);
}

TEST_F(ParallaxTest, StoppingFromAFractionRollsToTheNextWholePositionAndPlusTheRolls) {
    struct Case {
        const char* name;
        float speed;
        float rolled;  // strip lengths covered by the stop
    };
    // Forwards, the stop begins at 0.3 and needs 0.7 to the next whole position. Backwards, -0.3
    // wraps to 0.7, and 0.7 is again left to go down to zero. Three more rolls from countRoll make
    // 3.7 both times.
    const std::vector<Case> cases = {{"forwards", 1.0f, 3.7f}, {"backwards", -1.0f, 3.7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KepaParallax& s = strip(10, 100, c.speed, 0.3f);
        const std::vector<float> rest = heights(s);
        std::vector<float> atCallback;
        int stops = 0;
        s.callBackStop = [&] {
            ++stops;
            atCallback = heights(s);
        };
        s.startRoll();
        frames(3, 0.1);  // 0.3 strip lengths at full speed: the stop begins
        ASSERT_TRUE(s.isStop);
        EXPECT_NEAR(s.startRollStop, c.speed > 0 ? 0.3f : 0.7f, 1e-4f);
        EXPECT_NEAR(s.totalRollStop, c.rolled, 1e-4f);
        // Braking lasts 2 seconds, or 20 frames of 0.1: after 19 the strip must still roll, and
        // the 20th ends it.
        frames(19, 0.1);
        EXPECT_TRUE(s.Rolling());
        frames(1, 0.1);
        EXPECT_FALSE(s.Rolling());
        EXPECT_EQ(stops, 1);
        expectNear(atCallback, rest);  // the callback already sees the final places
        frames(5, 0.1);
        EXPECT_EQ(stops, 1);
        expectNear(heights(s), rest);
        s.gameObject().destroy();
        frames();
    }
}

TEST_F(ParallaxTest, AStopMatchedToTheSpeedSlowsFromItWithoutAJumpAndStillLandsWhole) {
    // A quadratic braking starts at twice its length per unit of time: from 2 lengths a
    // second it takes as many seconds as it has lengths to go.
    KepaParallax& s = strip(10, 100, -2.0f, 0.3f);
    s.matchStopSpeed = true;
    // The slope of this curve at t = 0 is 2, so a stop over L lengths in T seconds starts at 2L /
    // T. Matching a speed of 2 gives T = L.
    s.curveStop = [](float t) { return 1.0f - (1.0f - t) * (1.0f - t); };
    const std::vector<float> rest = heights(s);
    s.startRoll();
    frames(1, 0.05);
    EXPECT_NEAR(s.currentSpeed(), -2.0f, 1e-4f);
    float fastest = 0.0f;
    int stopping = 0;
    // The limit of 200 frames, 10 seconds, makes a strip that fails to stop end in a failed check
    // rather than an endless loop.
    for (int i = 0; i < 200 && s.Rolling(); ++i) {
        frames(1, 0.05);
        if (!s.isStop) continue;
        ++stopping;
        fastest = std::max(fastest, std::fabs(s.currentSpeed()));
    }
    EXPECT_FALSE(s.Rolling());
    EXPECT_LE(fastest, 2.0f + 1e-3f);
    // The stop can begin and end partway through a frame, so the counted time may differ by one
    // frame of 0.05.
    EXPECT_NEAR(stopping * 0.05f, s.totalRollStop, 0.051f);
    EXPECT_EQ(s.currentSpeed(), 0.0f);
    expectNear(heights(s), rest);
}

TEST_F(ParallaxTest, WrappedElementsAreToldOncePerTurnAndResetOnEachRoll) {
    KepaParallax& s = strip(4, 50, 1, 0.3f);
    s.startRoll();
    // Four seconds are ample: the roll takes 0.3 to reach the stop and 2 to brake.
    frames(200, 0.02);
    ASSERT_FALSE(s.Rolling());
    // 0.3 strip lengths to the stop, then 3.7: four whole turns, one wrap each per turn.
    for (KepaParallaxElement* e : s.Elements()) {
        auto* symbol = dynamic_cast<Symbol*>(e);
        EXPECT_EQ(symbol->wraps, 4) << "element " << e->index;
        EXPECT_EQ(symbol->resets, 1);
    }
}

TEST_F(ParallaxTest, AForeverStripRollsUntilToldToStopAndSpeedsUpFirst) {
    // The speed climbs from 0 to 2 within a second and the time at top speed is zero, so without
    // isForever the strip would brake as soon as it got there.
    KepaParallax& s = strip(5, 100, 2, 0.0f, 0.0f);
    s.isForever = true;
    s.startRoll();
    float before = s.scroll;
    frames(1, 0.1);
    const float slow = s.scroll - before;
    frames(20, 0.1);
    before = s.scroll;
    frames(1, 0.1);
    // The scroll may wrap during the frame: from 0.9 to 0.1 the difference is -0.8, and adding 1
    // before the remainder gives back the 0.2 really covered.
    const float fast = std::fmod(s.scroll - before + 1.0f, 1.0f);
    // After 0.1 s the speed is 0.2, and 0.2 times 0.1 s is 0.02. At top speed a frame covers 2
    // times 0.1, which is 0.2.
    EXPECT_NEAR(slow, 0.02f, 1e-4f);
    EXPECT_NEAR(fast, 0.2f, 1e-4f);
    frames(100, 0.1);
    EXPECT_TRUE(s.Rolling());
    EXPECT_FALSE(s.isStop);
    s.isForever = false;
    frames(1, 0.1);
    EXPECT_TRUE(s.isStop);
    frames(25, 0.1);
    EXPECT_FALSE(s.Rolling());
    EXPECT_FLOAT_EQ(s.scroll, 0.0f);
}

TEST_F(ParallaxTest, AnEmptyStripIsFilledFromItsTemplate) {
    engine.templates().add(
        "Slot", [](engine::SceneObject& slot) { slot.addComponent<KepaParallaxElement>(); });
    auto& reel = root("Reel");
    reel.setActive(false);
    auto* s = reel.addComponent<KepaParallax>();
    s->templateItem = "Slot";
    s->countItem = 6;
    s->distance = 80;
    // The strip has no children, so switching it on must create the six slots at once: no frame
    // runs before they are counted. Six slots 80 apart give 480.
    reel.setActive(true);
    EXPECT_EQ(s->Elements().size(), 6u);
    EXPECT_FLOAT_EQ(s->totalSize, 480.0f);
    EXPECT_EQ(s->rectElementController, (engine::Rect{-50, -50, 100, 100}));
}

}  // namespace
}  // namespace mubtest
