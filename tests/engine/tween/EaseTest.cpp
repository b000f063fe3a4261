/*
 * Checks the easing curves in two ways: against a table of worked points, and by rules that hold
 * for whole groups of curves, such as exact ends, clamped input, steady rise and symmetry. The
 * tests share no changing state. Those that cover every curve walk the enumeration from its first
 * value to its last, and one helper names the curves allowed to leave the range from 0 to 1, so a
 * new curve has to fit both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/tween/Ease.hpp"

namespace engine {
namespace {

// Relies on the enumerators running from 0 without gaps and on OutBounce being the last; a curve
// added behind it needs this bound moved.
std::vector<Ease> allEases() {
    std::vector<Ease> out;
    for (int i = 0; i <= static_cast<int>(Ease::OutBounce); ++i)
        out.push_back(static_cast<Ease>(i));
    return out;
}

// OutBounce is missing on purpose: it falls back between hops but stays within 0 and 1.
bool overshoots(Ease e) {
    return e == Ease::InElastic || e == Ease::OutElastic || e == Ease::InBack ||
           e == Ease::OutBack || e == Ease::InOutBack;
}

// One point of a curve. InOutQuad, for example, gives 2 * 0.25 * 0.25 = 0.125 at t = 0.25 and
// mirrors it to 0.875 at t = 0.75.
struct Sample {
    Ease ease;
    float t;
    float expected;
};

// Hand-computed points of each curve: a wrong exponent or a swapped in/out shows up here.
const Sample kSamples[] = {
    {Ease::Linear, 0.25f, 0.25f},        {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f},  {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},  {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},     {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f}, {Ease::OutElastic, 0.075f, 1.0f},
    {Ease::OutElastic, 0.1f, 1.25f},     {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::OutBounce, 0.5f, 0.765625f},
};

TEST(Ease, MatchesHandComputedPoints) {
    for (const Sample& s : kSamples) {
        EXPECT_NEAR(ease(s.ease, s.t), s.expected, 1e-5f) << easeName(s.ease) << " at t=" << s.t;
    }
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (Ease e : allEases()) {
        SCOPED_TRACE(std::string(easeName(e)));
        // Compared exactly, not nearly, so that a finished animation rests on its very target.
        EXPECT_EQ(ease(e, 0.0f), 0.0f);
        EXPECT_EQ(ease(e, 1.0f), 1.0f);
        EXPECT_EQ(ease(e, -3.0f), 0.0f);
        EXPECT_EQ(ease(e, 7.0f), 1.0f);
        // NaN fails every ordered comparison, so a plain clamp could let it through; the rule here
        // is that it counts as the start.
        EXPECT_EQ(ease(e, nan), 0.0f);
        EXPECT_EQ(ease(e, std::numeric_limits<float>::infinity()), 1.0f);
    }
}

TEST(Ease, PlainCurvesRiseSteadilyAndOnlyElasticAndBackLeaveTheRange) {
    for (Ease e : allEases()) {
        SCOPED_TRACE(std::string(easeName(e)));
        float prev = 0.0f;
        // The extremes begin at the range's own ends, so only a value outside the range can move
        // them.
        float lo = 0.0f;
        float hi = 1.0f;
        for (int i = 1; i <= 1000; ++i) {
            const float v = ease(e, static_cast<float>(i) / 1000.0f);
            ASSERT_TRUE(std::isfinite(v));
            // A bounce falls back between hops but never leaves the range.
            if (!overshoots(e) && e != Ease::OutBounce) {
                ASSERT_GE(v, prev - 1e-6f) << "falls at step " << i;
            }
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            prev = v;
        }
        if (overshoots(e)) {
            EXPECT_TRUE(lo < -0.01f || hi > 1.01f);
        } else {
            EXPECT_GE(lo, 0.0f);
            EXPECT_LE(hi, 1.0f);
        }
    }
}

TEST(Ease, InOutCurvesArePointSymmetricAboutTheMiddle) {
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,
                   Ease::InOutExpo, Ease::InOutBack}) {
        // The values at t and 1 - t must add up to 1: InOutQuad gives 0.02 at 0.1 and 0.98 at 0.9.
        for (float t : {0.1f, 0.3f, 0.45f}) {
            EXPECT_NEAR(ease(e, t) + ease(e, 1.0f - t), 1.0f, 1e-5f) << easeName(e) << " " << t;
        }
    }
}

TEST(Ease, NamesAreDistinct) {
    std::set<std::string_view> names;
    for (Ease e : allEases()) {
        EXPECT_NE(easeName(e), "?");
        names.insert(easeName(e));
    }
    // The set swallows duplicates, so equal sizes prove that no two curves share a name.
    EXPECT_EQ(names.size(), allEases().size());
    EXPECT_EQ(easeName(static_cast<Ease>(200)), "?");
}

}  // namespace
}  // namespace engine
