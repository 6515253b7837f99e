// The factory presets: one readable table of names and curves (band gains and output level in dB),
// from which the build writes the .vstpreset files that are installed. A preset's component state
// is made from its row by the same conversion and state writer the processor uses.
#pragma once

#include "source/engine/plugsettings.h"

#include <array>
#include <vector>

namespace Steinberg {
namespace Vst {

struct QXFactoryPreset
{
	const char* name;
	std::array<double, QXBands::kNumBands> bandsDb; // element 0 is the 20 Hz band
	double levelDb;
};

const std::vector<QXFactoryPreset>& qxFactoryPresets ();

// The settings block of a preset: each gain as the normalised value of its parameter; bypass off.
PlugSettings qxPresetSettings (const QXFactoryPreset& preset);

} // namespace Vst
} // namespace Steinberg
