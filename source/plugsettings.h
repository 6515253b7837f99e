// The settings block: the current value of every parameter, as a normalised value.
#pragma once

#include <array>

namespace Steinberg {
namespace Vst {

struct PlugSettings
{
	static constexpr int kNumBands = 31;

	double level = 0.75;                 // parameter 0
	std::array<double, kNumBands> bands; // element i is parameter i + 1, element 0 the 20 Hz band
	bool bypass = false;                 // parameter 32

	PlugSettings () { bands.fill (0.5); }
};

} // namespace Vst
} // namespace Steinberg
