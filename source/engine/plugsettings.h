// The settings block: the current value of every parameter, as a normalised value. The engine's
// input; the processor keeps it and the state stream saves it.
#pragma once

#include "source/engine/qxbands.h"

#include <array>

namespace Steinberg {
namespace Vst {

struct PlugSettings
{
	static constexpr int kNumBands = QXBands::kNumBands;

	double level = QXBands::kLevelDefault; // parameter 0
	std::array<double, kNumBands> bands;   // element i is parameter i + 1, element 0 the 20 Hz band
	bool bypass = false;                   // parameter 32

	PlugSettings () { bands.fill (QXBands::kBandDefault); }
};

} // namespace Vst
} // namespace Steinberg
