#pragma once

// The small synthesiser every game sound is made with: a mono float buffer and the few
// building blocks the effects and the music share (tones with envelopes, filtered noise,
// pitch sweeps). Everything is deterministic: noise comes from a seeded generator, so a
// build makes the same bytes every time.

#include <cstdint>
#include <functional>
#include <vector>

namespace soundgen {

constexpr double kPi = 3.14159265358979323846;

// A mono sound in floats, nominally -1..1, at `rate` frames per second. A buffer made
// circular wraps writes past its end round to its start, which is how a loop is rendered
// with no seam: a note that rings over the end of the bar is heard at the top of the loop.
struct Buffer {
    int rate;
    std::vector<float> samples;
    bool circular = false;

    Buffer(int frameRate, double seconds, bool wraps = false);

    // Returns the length in seconds.
    double seconds() const { return static_cast<double>(samples.size()) / rate; }
    // Adds v at frame i (wrapped on a circular buffer, dropped past the end otherwise).
    void add(long i, float v);
    // Mixes `other` in at `at` seconds, scaled by `gain`.
    void mix(const Buffer& other, double at, float gain = 1.0f);
};

// A deterministic noise source (xorshift), white in -1..1.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float next();

  private:
    std::uint32_t state_;
};

// Attack, decay to sustain, hold, release: the shape of a note's loudness.
struct Envelope {
    double attack = 0.005;  // seconds from 0 to full
    double decay = 0.1;     // seconds from full to sustain
    float sustain = 0.0f;   // level held until the note ends
    double release = 0.05;  // seconds from the note's end to silence
    // A struck note (bell, coin, plucked string) rings out exponentially instead: `decay` is
    // then its time to -60 dB, and the release damps it once the note is no longer held.
    bool ring = false;

    // Returns the level at `t` seconds into a note that is held for `held` seconds.
    float at(double t, double held) const;
    // Returns how long the note sounds in all, release included.
    double length(double held) const;
};

// One partial of a tone: a multiple of the base frequency and its loudness.
struct Partial {
    double ratio;
    float gain;
};

// Adds a tone of the given partials at `freq` Hz from `start` for `held` seconds, shaped by
// `env`, at `gain`. `vibratoHz` / `vibratoDepth` (a fraction of the pitch) wobble it.
void addTone(Buffer& out, double start, double held, double freq, float gain, const Envelope& env,
             const std::vector<Partial>& partials, double vibratoHz = 0.0,
             double vibratoDepth = 0.0);

// Adds a tone whose frequency glides from `fromHz` to `toHz` along an exponential curve.
void addSweep(Buffer& out, double start, double seconds, double fromHz, double toHz, float gain,
              const Envelope& env, const std::vector<Partial>& partials);

// Adds noise band-passed around `centreHz` (width set by `q`, higher is narrower), shaped by
// `env`; `centreEndHz` above 0 sweeps the band there over the sound.
void addNoise(Buffer& out, Noise& noise, double start, double held, double centreHz, double q,
              float gain, const Envelope& env, double centreEndHz = 0.0);

// Scales the buffer so its loudest sample sits at `peak`, after rounding off the very loud
// spots gently so a few coinciding notes never clip.
void normalize(Buffer& b, float peak);
// Cuts the end of the buffer after its last sample louder than `threshold`, keeping `tail`
// seconds more, so effects carry no trailing silence.
void trimSilence(Buffer& b, float threshold, double tail);
// Fades the first `in` and the last `out` seconds, so a sound starts and ends at silence.
void fadeEdges(Buffer& b, double in, double out);

}  // namespace soundgen
