#include "Music.hpp"

#include <array>
#include <cmath>

namespace soundgen {

namespace {

constexpr double kBeat = 0.5;  // seconds: 120 beats a minute
constexpr double kEighth = kBeat / 2.0;
constexpr double kBar = 4.0 * kBeat;
constexpr int kBars = 16;

double hz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A note of the tune: where it starts in its bar and how long it is held, in eighths.
struct Note {
    int at;
    int length;
    int midi;
};

// The tune, bar by bar: a question (1-4), its answer (5-8), a brighter middle (9-12) and a
// close that turns back to the top (13-16).
const std::array<std::vector<Note>, kBars> kMelody = {{
    {{0, 2, 76}, {2, 1, 79}, {3, 1, 76}, {4, 2, 72}, {6, 1, 74}, {7, 1, 76}},
    {{0, 2, 74}, {2, 1, 71}, {3, 1, 74}, {4, 4, 79}},
    {{0, 2, 72}, {2, 1, 76}, {3, 1, 81}, {4, 2, 79}, {6, 2, 76}},
    {{0, 1, 77}, {1, 1, 76}, {2, 1, 74}, {3, 1, 72}, {4, 3, 69}},
    {{0, 2, 76}, {2, 1, 79}, {3, 1, 76}, {4, 2, 72}, {6, 1, 74}, {7, 1, 76}},
    {{0, 2, 74}, {2, 1, 79}, {3, 1, 81}, {4, 2, 83}, {6, 2, 81}},
    {{0, 1, 81}, {1, 1, 79}, {2, 1, 77}, {3, 1, 76}, {4, 2, 77}, {6, 2, 81}},
    {{0, 5, 79}, {6, 1, 71}, {7, 1, 74}},
    {{0, 2, 76}, {2, 2, 81}, {4, 2, 84}, {6, 1, 83}, {7, 1, 81}},
    {{0, 2, 81}, {2, 2, 77}, {4, 3, 84}, {7, 1, 81}},
    {{0, 2, 79}, {2, 1, 76}, {3, 1, 79}, {4, 2, 84}, {6, 2, 79}},
    {{0, 2, 83}, {2, 1, 81}, {3, 1, 79}, {4, 4, 74}},
    {{0, 1, 81}, {1, 1, 81}, {2, 1, 79}, {3, 1, 77}, {4, 2, 81}, {6, 2, 84}},
    {{0, 2, 83}, {2, 2, 79}, {4, 2, 74}, {6, 2, 79}},
    {{0, 4, 84}, {4, 2, 79}, {6, 2, 76}},
    {{0, 2, 74}, {2, 1, 76}, {3, 1, 74}, {4, 2, 71}, {6, 2, 67}},
}};

// A chord of the progression: the bass root and the three notes of the off-beat stabs.
struct Chord {
    int root;
    std::array<int, 3> tones;
};

const Chord kC{48, {60, 64, 67}};
const Chord kG{43, {59, 62, 67}};
const Chord kAm{45, {60, 64, 69}};
const Chord kF{41, {60, 65, 69}};
const std::array<Chord, kBars> kChords = {kC,  kG, kAm, kF, kC, kG, kF, kG,
                                          kAm, kF, kC,  kG, kF, kG, kC, kG};

// A reedy lead: odd harmonics stronger than even ones, like a clarinet or a soft square wave.
const std::vector<Partial> kLead = {
    {1.0, 1.0f}, {2.0, 0.2f}, {3.0, 0.35f}, {5.0, 0.12f}, {7.0, 0.05f}};
const std::vector<Partial> kBass = {{1.0, 1.0f}, {2.0, 0.55f}, {3.0, 0.25f}, {4.0, 0.1f}};
// Mallets: a fundamental and a bright fourth partial, as on a marimba bar.
const std::vector<Partial> kMallet = {{1.0, 1.0f}, {3.99, 0.25f}};
const std::vector<Partial> kSine = {{1.0, 1.0f}};

Envelope leadEnvelope() {
    Envelope e;
    e.attack = 0.012;
    e.decay = 0.12;
    e.sustain = 0.7f;
    e.release = 0.09;
    return e;
}

Envelope struck(double ringSeconds, double release) {
    Envelope e;
    e.attack = 0.003;
    e.decay = ringSeconds;
    e.ring = true;
    e.release = release;
    return e;
}

void drums(Buffer& out, Noise& noise, double barStart, int bar) {
    for (int e = 0; e < 8; ++e) {
        const double at = barStart + e * kEighth;
        if (e == 0 || e == 4 || (bar % 4 == 3 && e == 7)) {
            addSweep(out, at, 0.12, 160.0, 48.0, 0.55f, struck(0.22, 0.03), kSine);
        }
        if (e == 2 || e == 6) {
            addNoise(out, noise, at, 0.1, 1900.0, 0.9, 0.32f, struck(0.13, 0.03));
            addTone(out, at, 0.06, 196.0, 0.14f, struck(0.08, 0.02), kSine);
        }
        // Off-beat hats a little louder: the skip in the step.
        addNoise(out, noise, at, 0.025, 5000.0, 1.6, e % 2 == 1 ? 0.12f : 0.07f,
                 struck(0.035, 0.01));
    }
}

void bassLine(Buffer& out, double barStart, const Chord& chord) {
    // Root, root, fifth, root, octave, fifth: a bouncy walk inside the bar.
    const std::array<std::pair<int, int>, 6> steps = {
        {{0, 0}, {2, 0}, {3, 7}, {4, 0}, {6, 12}, {7, 7}}};
    for (const auto& [eighth, interval] : steps) {
        addTone(out, barStart + eighth * kEighth, kEighth * 0.8, hz(chord.root + interval), 0.42f,
                struck(0.45, 0.04), kBass);
    }
}

void chordStabs(Buffer& out, double barStart, const Chord& chord) {
    for (int e = 1; e < 8; e += 2) {
        for (int tone : chord.tones) {
            addTone(out, barStart + e * kEighth, 0.16, hz(tone), 0.09f, struck(0.3, 0.05), kMallet);
        }
    }
}

}  // namespace

Buffer mainTheme() {
    Buffer out(kMusicRate, kBars * kBar, true);
    Noise noise(0xC0FFEE);
    for (int bar = 0; bar < kBars; ++bar) {
        const double start = bar * kBar;
        drums(out, noise, start, bar);
        bassLine(out, start, kChords[bar]);
        chordStabs(out, start, kChords[bar]);
        for (const Note& n : kMelody[bar]) {
            // Down-beat notes a touch stronger, so the tune sits on the pulse.
            const float accent = n.at % 4 == 0 ? 0.36f : 0.3f;
            addTone(out, start + n.at * kEighth, n.length * kEighth * 0.9, hz(n.midi), accent,
                    leadEnvelope(), kLead, 5.5, 0.004);
        }
    }
    normalize(out, 0.85f);
    return out;
}

}  // namespace soundgen
