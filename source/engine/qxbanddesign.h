// Design of one peaking (bell) filter: the Orfanidis method with prescribed Nyquist-frequency
// gain and a reference gain of 1 at 0 Hz. The digital filter has exactly the requested gain at the
// centre, exactly the requested bandwidth (measured at GB), and at half the sample rate the gain of
// the matching analogue filter. A cut is the exact inverse of the boost of the same size.
#pragma once

#include <cstdint>

namespace Steinberg {
namespace Vst {

// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2)
struct QXBiquadCoefficients
{
	double b0 {0.}, b1 {0.}, b2 {0.}, a1 {0.}, a2 {0.};
};

// Computes the coefficients for a non-zero gain in dB. Returns false, leaving `out` untouched,
// when the gain is so small that the design degenerates (peak and bandwidth gain both round to
// 1, which would divide by zero) or the result is otherwise not finite.
bool designPeakingFilter (double gainDb, int16_t centreHz, double bandwidthHz, double sampleRate,
                          QXBiquadCoefficients& out);

} // namespace Vst
} // namespace Steinberg
