// The 31 third-octave bands of the equaliser and the laws that turn normalised values into gains.
// Free of SDK types: the engine and the parameter catalogue both read it.
#pragma once

#include <array>
#include <cstdint>

namespace Steinberg {
namespace Vst {
namespace QXBands {

constexpr int kNumBands = 31;
constexpr int kNumFilters = 2 * kNumBands; // filter f < 31 is band f on the left, f + 31 on the right

// Centre frequency each band's filter is designed at (the "31.5Hz" band is designed at 31 Hz).
constexpr std::array<int16_t, kNumBands> kCentreHz = {
    20,  25,   31,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// Third-octave bandwidth as a fraction of the centre: 2^(1/6) - 2^(-1/6).
constexpr double kBandwidthFactor = 0.231563330169034;

constexpr double kBandMinDb = -12.;
constexpr double kBandMaxDb = 12.;
constexpr double kLevelMinDb = -36.;
constexpr double kLevelMaxDb = 12.;

constexpr double kBandDefault = 0.5;
constexpr double kLevelDefault = 0.75;

// A normalised value as the engine uses it: limited to 0..1, and `fallback` (the parameter's
// default) for a value that is not a number, so that a damaged stream or host cannot push a gain
// beyond its range.
inline double limitNormalised (double value, double fallback)
{
	if (value != value)
		return fallback;
	return value < 0. ? 0. : value > 1. ? 1. : value;
}

// Band gain in dB for a normalised value: 0 gives -12 dB, 0.5 gives 0 dB, 1 gives +12 dB.
inline double bandGainDb (double normalised)
{
	return normalised * 24. - 12.;
}

// Output level in dB for a normalised value: 0 gives -36 dB, 0.75 exactly 0 dB, 1 gives +12 dB.
inline double levelDb (double normalised)
{
	return 12. - 48. * (1. - normalised);
}

} // namespace QXBands
} // namespace Vst
} // namespace Steinberg
