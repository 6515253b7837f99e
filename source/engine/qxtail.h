// How long the band filters can ring after the input stops, from their design at a sample rate.
//
// The slowest filter decays by its pole radius r per sample; the loudest ring a full-scale input
// can leave starts no higher than the output level's largest gain times the bank's largest gain
// (every band at its largest boost). The tail is the number of samples that ring takes to fall
// below the threshold: ceil (ln (threshold / (level gain * bank gain)) / ln r).
#pragma once

#include <cstdint>

namespace Steinberg {
namespace Vst {
namespace QXTail {

// A ring below this is taken as over: -150 dBFS.
constexpr double kThresholdDb = -150.;
constexpr double kThreshold = 3.1622776601683795e-08; // 10^(-150 / 20)

// The largest pole radius of any band's design at `sampleRate`, over every band below half the
// rate and every gain the bands can take (the largest is the lowest band at +6 dB, where the
// bandwidth rule changes).
double slowestPoleRadius (double sampleRate);
// The largest magnitude of the whole bank with every band at its largest boost.
double loudestBankGain (double sampleRate);
// The ring-out above, in samples; 0 for a rate the engine cannot use.
int64_t samples (double sampleRate);

} // namespace QXTail
} // namespace Vst
} // namespace Steinberg
