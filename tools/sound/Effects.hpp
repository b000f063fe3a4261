#pragma once

// The game's sound effects, each a short mono sound at kEffectRate. Variants of one effect
// (the alternatives the sound manager picks between) share a recipe and differ in pitch or
// seed, so repeated taps never sound machine-made.

#include "Synth.hpp"

namespace soundgen {

constexpr int kEffectRate = 22050;

// A bright two-note coin chime, its first note at `baseHz`.
Buffer coinClick(double baseHz);
// A single clean bell tone for taps that pay without a bonus.
Buffer coinClickPure();
// An eggshell cracking: a few dry snaps and a soft pop; `seed` varies the snaps.
Buffer eggBreak(std::uint32_t seed);
// Two creatures merging: a rising whoosh and a sparkling arpeggio.
Buffer mixing();
// An egg hatching into a creature: a quick bright run up to a ringing high note.
Buffer hatchChime();
// A merge landing: a major chord struck over a glittering shimmer.
Buffer mergeChime();
// A purchase: a register click and a bright major chime.
Buffer shopBuy();
// The reward roulette starting: a rising whirl with quickening ticks.
Buffer rewardSpin();
// The reward box running: ticks that slow down, then a small chime as it lands.
Buffer boxRewardRun();
// The wheel of fortune turning: ratchet clicks slowing to a stop, pitched by `tickHz`.
Buffer wheelSpin(double tickHz, std::uint32_t seed);

}  // namespace soundgen
