#include "Effects.hpp"

#include <cmath>

namespace soundgen {

namespace {

// Struck metal: partials a little off the harmonic series, the upper ones fainter.
const std::vector<Partial> kBell = {{1.0, 1.0f}, {2.76, 0.35f}, {5.40, 0.12f}, {8.93, 0.04f}};
const std::vector<Partial> kPure = {{1.0, 1.0f}, {2.0, 0.12f}};
const std::vector<Partial> kWood = {{1.0, 1.0f}, {2.57, 0.3f}};
const std::vector<Partial> kWarm = {{1.0, 1.0f}, {2.0, 0.3f}, {3.0, 0.12f}};

Envelope ringing(double seconds, double attack = 0.002) {
    Envelope e;
    e.attack = attack;
    e.decay = seconds;
    e.ring = true;
    e.release = 0.02;
    return e;
}

// Keeps a struck sound's full ring but no longer than `held` plus a short tail.
Envelope ringingHeld(double seconds, double attack, double release) {
    Envelope e = ringing(seconds, attack);
    e.release = release;
    return e;
}

Buffer finish(Buffer b, float peak = 0.85f) {
    normalize(b, peak);
    trimSilence(b, 0.002f, 0.01);
    fadeEdges(b, 0.002, 0.01);
    return b;
}

// One short knock: a wood-like ping and a breath of noise.
void tick(Buffer& b, Noise& noise, double at, double hz, float gain) {
    addTone(b, at, 0.03, hz, gain, ringing(0.05, 0.0015), kWood);
    Envelope snap = ringing(0.015, 0.001);
    addNoise(b, noise, at, 0.02, hz * 2.5, 2.0, gain * 0.6f, snap);
}

}  // namespace

Buffer coinClick(double baseHz) {
    Buffer b(kEffectRate, 0.6);
    const double second = baseHz * 4.0 / 3.0;  // up a fourth: the classic coin lift
    addTone(b, 0.0, 0.07, baseHz, 0.55f, ringingHeld(0.25, 0.002, 0.03), kBell);
    addTone(b, 0.065, 0.3, second, 0.8f, ringing(0.33, 0.002), kBell);
    Noise noise(static_cast<std::uint32_t>(baseHz));
    addNoise(b, noise, 0.0, 0.006, 6000.0, 1.5, 0.25f, ringing(0.01, 0.0005));
    return finish(b);
}

Buffer coinClickPure() {
    Buffer b(kEffectRate, 0.5);
    addTone(b, 0.0, 0.36, 1318.5, 1.0f, ringing(0.34, 0.003), kPure);
    return finish(b, 0.75f);
}

Buffer eggBreak(std::uint32_t seed) {
    Buffer b(kEffectRate, 0.8);
    Noise noise(seed);
    Noise jitter(seed * 7919u + 13u);
    // Three or four dry snaps close together, like a shell giving way in stages.
    const int snaps = 3 + static_cast<int>(seed % 2);
    double at = 0.0;
    for (int i = 0; i < snaps; ++i) {
        const double centre = 2200.0 + 900.0 * (jitter.next() + 1.0);
        addNoise(b, noise, at, 0.012, centre, 3.0, 0.9f - 0.12f * i, ringing(0.03, 0.0008));
        at += 0.025 + 0.02 * (jitter.next() + 1.0);
    }
    // The soft pop of the egg opening, and a few bits of shell tinkling down.
    Envelope pop = ringing(0.12, 0.004);
    addSweep(b, at, 0.1, 420.0, 160.0, 0.7f, pop, kWarm);
    for (int i = 0; i < 3; ++i) {
        const double hz = 3000.0 + 800.0 * (jitter.next() + 1.0);
        addTone(b, at + 0.05 + 0.05 * i, 0.08, hz, 0.12f, ringing(0.08, 0.001), kBell);
    }
    return finish(b);
}

Buffer mixing() {
    Buffer b(kEffectRate, 1.1);
    Noise noise(4242);
    Envelope whoosh;
    whoosh.attack = 0.18;
    whoosh.decay = 0.2;
    whoosh.sustain = 0.3f;
    whoosh.release = 0.15;
    addNoise(b, noise, 0.0, 0.4, 500.0, 1.2, 0.6f, whoosh, 3500.0);
    // C6 E6 G6 C7: a bright major arpeggio that lands as the two creatures become one.
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
    for (int i = 0; i < 4; ++i) {
        addTone(b, 0.2 + 0.06 * i, 0.4 - 0.05 * i, notes[i], 0.5f + 0.08f * i,
                ringing(0.4 - 0.05 * i), kBell);
    }
    addTone(b, 0.2, 0.45, 523.25, 0.35f, ringingHeld(0.6, 0.01, 0.1), kWarm);
    return finish(b);
}

Buffer hatchChime() {
    Buffer b(kEffectRate, 0.9);
    Noise noise(2025);
    // G5 B5 D6 G6: a quick climb that lands on a ringing octave, the "ta-da" of a new friend.
    const double notes[] = {783.99, 987.77, 1174.66, 1567.98};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        addTone(b, 0.055 * i, last ? 0.55 : 0.09, notes[i], last ? 0.8f : 0.5f,
                ringing(last ? 0.55 : 0.12), kBell);
    }
    addTone(b, 0.165, 0.5, 3135.96, 0.18f, ringing(0.45), kPure);  // its sparkle an octave up
    addNoise(b, noise, 0.16, 0.3, 8000.0, 4.0, 0.07f, ringing(0.35, 0.02));
    return finish(b, 0.8f);
}

Buffer mergeChime() {
    Buffer b(kEffectRate, 1.0);
    Noise noise(4711);
    // A C major chord struck at once, the top note a little late so it glints.
    addTone(b, 0.0, 0.7, 1046.5, 0.55f, ringing(0.7), kBell);                 // C6
    addTone(b, 0.0, 0.7, 1318.5, 0.45f, ringing(0.65), kBell);                // E6
    addTone(b, 0.0, 0.7, 1568.0, 0.45f, ringing(0.6), kBell);                 // G6
    addTone(b, 0.04, 0.7, 2093.0, 0.5f, ringing(0.7), kBell);                 // C7
    addTone(b, 0.0, 0.5, 261.63, 0.3f, ringingHeld(0.5, 0.005, 0.1), kWarm);  // a soft floor
    for (int i = 0; i < 5; ++i)
        addTone(b, 0.08 + 0.045 * i, 0.12, 2637.0 + 420.0 * i, 0.1f, ringing(0.12, 0.001), kPure);
    addNoise(b, noise, 0.05, 0.4, 7500.0, 4.0, 0.06f, ringing(0.45, 0.02));
    return finish(b, 0.8f);
}

Buffer shopBuy() {
    Buffer b(kEffectRate, 1.0);
    Noise noise(777);
    // The register's drawer: a short mechanical click before the chime.
    addNoise(b, noise, 0.0, 0.01, 1800.0, 2.5, 0.6f, ringing(0.03, 0.0008));
    tick(b, noise, 0.035, 900.0, 0.5f);
    addTone(b, 0.08, 0.1, 1318.5, 0.55f, ringing(0.3), kBell);              // E6
    addTone(b, 0.17, 0.5, 1975.5, 0.6f, ringing(0.55), kBell);              // B6
    addTone(b, 0.17, 0.5, 2637.0, 0.35f, ringing(0.5), kBell);              // E7
    addNoise(b, noise, 0.17, 0.3, 7000.0, 4.0, 0.08f, ringing(0.4, 0.02));  // shimmer
    return finish(b);
}

Buffer rewardSpin() {
    Buffer b(kEffectRate, 1.3);
    Noise noise(31337);
    Envelope rise;
    rise.attack = 0.25;
    rise.decay = 0.6;
    rise.sustain = 0.6f;
    rise.release = 0.15;
    addSweep(b, 0.0, 0.85, 330.0, 990.0, 0.35f, rise, kWarm);
    // Ticks that quicken as the roulette winds up.
    double at = 0.0;
    double gap = 0.12;
    while (at < 0.9) {
        tick(b, noise, at, 1400.0, 0.45f);
        at += gap;
        gap = std::max(0.04, gap * 0.85);
    }
    return finish(b);
}

Buffer boxRewardRun() {
    Buffer b(kEffectRate, 2.5);
    Noise noise(2024);
    // The pointer runs fast at first and slows down over the prizes before it settles.
    double at = 0.0;
    double gap = 0.05;
    int n = 0;
    while (at < 1.35) {
        tick(b, noise, at, n % 2 == 0 ? 1250.0 : 1120.0, 0.6f);
        at += gap;
        gap *= 1.12;
        ++n;
    }
    addTone(b, at, 0.4, 1568.0, 0.45f, ringing(0.4), kBell);
    addTone(b, at + 0.06, 0.45, 2093.0, 0.5f, ringing(0.45), kBell);
    return finish(b);
}

Buffer wheelSpin(double tickHz, std::uint32_t seed) {
    Buffer b(kEffectRate, 2.0);
    Noise noise(seed);
    Noise jitter(seed + 99u);
    double at = 0.0;
    double gap = 0.045;
    while (at < 1.5) {
        // Each peg hits the pointer a touch differently.
        const double hz = tickHz * (1.0 + 0.03 * jitter.next());
        tick(b, noise, at, hz, 0.55f);
        at += gap;
        gap *= 1.07;
    }
    return finish(b);
}

}  // namespace soundgen
