/*
 * Renders sounds by summing them into a Buffer and then shapes the finished result. Tones, sweeps
 * and noise all work alike: start and length become sample counts, an Envelope sets the level at
 * each moment, and Buffer::add places every sample. Overlapping sounds simply add up and may pass
 * full scale, which normalize later brings back to a chosen peak. Noise keeps its state between
 * calls, so the order of the calls that share one generator changes the output.
 */
#include "Synth.hpp"

#include <algorithm>
#include <cmath>

namespace soundgen {

// The length is fixed here and mixing never extends it: 0.6 seconds at 22050 Hz gives 13230
// samples.
Buffer::Buffer(int frameRate, double seconds, bool wraps)
    : rate(frameRate),
      samples(static_cast<std::size_t>(std::lround(seconds * frameRate)), 0.0f),
      circular(wraps) {}

void Buffer::add(long i, float v) {
    const long n = static_cast<long>(samples.size());
    if (n == 0) return;
    if (circular) {
        // The remainder keeps the sign of i, so negative positions need the extra step. With 100
        // samples, 105 lands on 5 and -1 on 99, which carries a note's tail over the loop point.
        i %= n;
        if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
        return;
    }
    samples[static_cast<std::size_t>(i)] += v;
}

void Buffer::mix(const Buffer& other, double at, float gain) {
    // The offset uses this buffer's rate and the samples are copied one for one, so both buffers
    // must share a rate or the mixed sound changes pitch.
    const long offset = std::lround(at * rate);
    for (std::size_t i = 0; i < other.samples.size(); ++i) {
        add(offset + static_cast<long>(i), other.samples[i] * gain);
    }
}

// An xorshift step, so one seed always gives the same sequence, scaled to the range -1 to 1. A
// state of zero would map to itself.
float Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

float Envelope::at(double t, double held) const {
    if (t < 0.0) return 0.0f;
    auto body = [this](double u) -> double {
        if (u < attack) return attack > 0.0 ? u / attack : 1.0;
        const double d = u - attack;
        // A ringing envelope ignores sustain and keeps falling. The lower bound on decay avoids a
        // division by zero.
        if (ring) return std::exp(-6.907755 * d / std::max(decay, 1e-4));  // -60 dB at `decay`
        if (d < decay) return 1.0 - (1.0 - sustain) * (d / decay);
        return sustain;
    };
    if (t < held) return static_cast<float>(body(t));
    const double r = t - held;
    if (r >= release) return 0.0f;
    // The release starts from the level reached at `held`, not from sustain, so a note let go
    // early does not jump. With attack 0.1, held 0.05 and release 0.1, the level is 0.5 at release
    // and 0.25 halfway through it.
    return static_cast<float>(body(held) * (1.0 - r / release));
}

double Envelope::length(double held) const {
    return held + release;
}

namespace {

double partialSample(const std::vector<Partial>& partials, double phase) {
    double v = 0.0;
    for (const Partial& p : partials)
        v += p.gain * std::sin(phase * p.ratio);
    return v;
}

}  // namespace

void addTone(Buffer& out, double start, double held, double freq, float gain, const Envelope& env,
             const std::vector<Partial>& partials, double vibratoHz, double vibratoDepth) {
    const long first = std::lround(start * out.rate);
    const long count = std::lround(env.length(held) * out.rate);
    const double nyquist = out.rate * 0.45;
    std::vector<Partial> audible;
    for (const Partial& p : partials) {
        // Partials too close to half the sample rate would fold back as false tones. At 22050 Hz
        // the cut is 9922.5 Hz, so a 1318.5 Hz tone loses its 8.93 partial at about 11774 Hz.
        if (freq * p.ratio < nyquist) audible.push_back(p);
    }
    // The phase is summed sample by sample, so a wobbling pitch never jumps the waveform.
    double phase = 0.0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / out.rate;
        const double f = freq * (1.0 + vibratoDepth * std::sin(2.0 * kPi * vibratoHz * t));
        phase += 2.0 * kPi * f / out.rate;
        out.add(first + i,
                gain * env.at(t, held) * static_cast<float>(partialSample(audible, phase)));
    }
}

void addSweep(Buffer& out, double start, double seconds, double fromHz, double toHz, float gain,
              const Envelope& env, const std::vector<Partial>& partials) {
    const long first = std::lround(start * out.rate);
    const long count = std::lround(env.length(seconds) * out.rate);
    double phase = 0.0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / out.rate;
        // Stops at 1, so the pitch stays at toHz during the release.
        const double k = std::min(t / seconds, 1.0);
        // Moves by equal ratios, as pitch is heard: from 330 to 990 Hz the halfway point is about
        // 572 Hz, not 660. Both ends must be above zero.
        const double f = fromHz * std::pow(toHz / fromHz, k);
        phase += 2.0 * kPi * f / out.rate;
        double v = 0.0;
        for (const Partial& p : partials) {
            // Tested for every sample, since a partial can cross the limit while the pitch moves.
            if (f * p.ratio < out.rate * 0.45) v += p.gain * std::sin(phase * p.ratio);
        }
        out.add(first + i, gain * env.at(t, seconds) * static_cast<float>(v));
    }
}

void addNoise(Buffer& out, Noise& noise, double start, double held, double centreHz, double q,
              float gain, const Envelope& env, double centreEndHz) {
    const long first = std::lround(start * out.rate);
    const long count = std::lround(env.length(held) * out.rate);
    // A state-variable band-pass: cheap, stable at these settings, sweepable per sample.
    double low = 0.0;
    double band = 0.0;
    const double damping = 1.0 / std::max(q, 0.5);
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / out.rate;
        double centre = centreHz;
        if (centreEndHz > 0.0) {
            centre = centreHz * std::pow(centreEndHz / centreHz, std::min(t / held, 1.0));
        }
        // The centre is capped at 0.24 of the rate, 5292 Hz at 22050, because this kind of filter
        // runs away when f grows too large. Higher requests all behave as that cap.
        const double f = 2.0 * std::sin(kPi * std::min(centre, out.rate * 0.24) / out.rate);
        const double high = noise.next() - low - damping * band;
        band += f * high;
        low += f * band;
        // The band output peaks at about 1 / damping, so this factor keeps a narrow band from
        // coming out louder than a wide one.
        out.add(first + i, gain * env.at(t, held) * static_cast<float>(band * damping));
    }
}

void normalize(Buffer& b, float peak) {
    // Above the knee, loudness is eased in with tanh so peaks round off instead of clipping.
    constexpr float kKnee = 0.8f;
    float loudest = 0.0f;
    for (float v : b.samples)
        loudest = std::max(loudest, std::abs(v));
    // Silence is left as it is; scaling it would divide by zero.
    if (loudest <= 0.0f) return;
    for (float& v : b.samples) {
        // The loudest sample becomes 1.1 and is rounded to about 0.98, while one at half its level
        // becomes 0.55 and stays below the knee. After the final scaling to 0.85 they end at 0.85
        // and about 0.48, so quiet parts gain on the peaks.
        float x = v / loudest * 1.1f;
        const float a = std::abs(x);
        if (a > kKnee)
            x = std::copysign(kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee)), x);
        v = x;
    }
    loudest = 0.0f;
    for (float v : b.samples)
        loudest = std::max(loudest, std::abs(v));
    for (float& v : b.samples)
        v *= peak / loudest;
}

// Cuts only the end, so the start keeps its timing. Run it once everything is mixed, because a
// non-circular buffer drops whatever is added past its new end.
void trimSilence(Buffer& b, float threshold, double tail) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < b.samples.size(); ++i) {
        if (std::abs(b.samples[i]) > threshold) last = i;
    }
    const std::size_t keep = last + static_cast<std::size_t>(std::lround(tail * b.rate));
    if (keep < b.samples.size()) b.samples.resize(keep);
}

void fadeEdges(Buffer& b, double in, double out) {
    const auto n = static_cast<long>(b.samples.size());
    const long fadeIn = std::min(n, std::lround(in * b.rate));
    const long fadeOut = std::min(n, std::lround(out * b.rate));
    for (long i = 0; i < fadeIn; ++i) {
        b.samples[static_cast<std::size_t>(i)] *= static_cast<float>(i) / fadeIn;
    }
    for (long i = 0; i < fadeOut; ++i) {
        // Counted back from the end, so the last sample becomes exactly zero. Squaring makes the
        // fade steeper near full level and gentler near silence: halfway through, the factor is
        // 0.25.
        const double k = static_cast<double>(i) / fadeOut;
        b.samples[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(k * k);
    }
}

}  // namespace soundgen
