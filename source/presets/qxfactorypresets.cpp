#include "source/presets/qxfactorypresets.h"

#include <cstddef>

namespace Steinberg {
namespace Vst {

// clang-format off
// Band centres:   20   25   31   40   50   63   80  100  125  160  200  250  315  400  500  630
//                800   1k 1.25k 1.6k  2k 2.5k 3.15k 4k   5k 6.3k  8k  10k 12.5k 16k  20k
// Levels leave headroom for what a preset boosts.
const std::vector<QXFactoryPreset>& qxFactoryPresets ()
{
	static const std::vector<QXFactoryPreset> presets = {
	    {"Flat",
	     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
	      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
	    // The ear's loss of lows and highs at low listening levels, made up for.
	    {"Loudness (Low Level)",
	     {8, 7, 6, 5, 4, 3, 2, 1, 0.5, 0, 0, 0, 0, 0, 0, 0,
	      0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5, 1, 2, 3, 3, 3}, -4},
	    {"Smile",
	     {3, 4, 4, 4, 3.5, 3, 2, 1, 0, -1, -1.5, -2, -2, -2.5, -2.5, -2.5,
	      -2.5, -2, -2, -1.5, -1, 0, 0.5, 1, 2, 3, 3.5, 4, 4, 4, 3}, -3},
	    // Footsteps, stands and wind below 40 Hz, mains hum at 50/60 Hz and its second harmonic.
	    {"Rumble and Hum Cut",
	     {-12, -12, -10, -8, -9, -6, -1, -4, -3, 0, 0, 0, 0, 0, 0, 0,
	      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
	    // The boxy, muddy region of close-miked voices and instruments.
	    {"De-Mud",
	     {0, 0, 0, 0, 0, 0, 0, 0, -0.5, -1.5, -3, -4, -4, -3, -2, -1,
	      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
	    // Less proximity boom, more intelligibility around 3 kHz.
	    {"Vocal Presence",
	     {-6, -5, -4, -3, -2, -2, -2, -2, -1.5, -1, 0, 0, 0, 0, 0, 0,
	      0, 0.5, 1, 1.5, 2, 3, 4, 3.5, 2.5, 1.5, 1, 1, 0.5, 0, 0}, -2},
	    {"Air",
	     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
	      0, 0, 0, 0, 0, 0, 0, 0, 0.5, 1, 1.5, 2.5, 4, 5, 5}, -2},
	    // A telephone line's band of about 300 Hz to 3.4 kHz.
	    {"Telephone",
	     {-12, -12, -12, -12, -12, -12, -12, -12, -12, -12, -12, -9, -4, 0, 1, 2,
	      2, 3, 3, 3, 2, 1, -3, -9, -12, -12, -12, -12, -12, -12, -12}, 0},
	    // A broadcast receiver's small speaker: lows and the top rolled off, the mids forward.
	    {"Radio Voice",
	     {-12, -12, -12, -12, -10, -8, -6, -4, -2, -1, 0, 0, 0, 0, 1, 1,
	      1.5, 2, 2.5, 3, 3, 3, 2, 1, 0, -2, -4, -6, -9, -12, -12}, -2},
	    {"Bass Boost",
	     {1, 1.5, 3, 4.5, 6, 6, 5, 4, 2.5, 1.5, 0.5, 0, 0, 0, 0, 0,
	      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -5},
	    // The harsh, fatiguing region of bright recordings and cymbals.
	    {"De-Harsh",
	     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
	      0, 0, 0, -0.5, -1, -2.5, -3.5, -4, -3, -1.5, -0.5, 0, 0, 0, 0}, 0},
	    {"Warm",
	     {0, 0, 0, 0, 0.5, 1, 1.5, 2, 2.5, 2.5, 2, 1, 0.5, 0, 0, 0,
	      0, 0, 0, 0, 0, 0, 0, 0, -0.5, -1, -1.5, -2, -2.5, -3, -3}, -2},
	};
	return presets;
}
// clang-format on

PlugSettings qxPresetSettings (const QXFactoryPreset& preset)
{
	PlugSettings settings;
	for (std::size_t band = 0; band < settings.bands.size (); ++band)
		settings.bands[band] =
		    (preset.bandsDb[band] - QXBands::kBandMinDb) / (QXBands::kBandMaxDb - QXBands::kBandMinDb);
	settings.level = (preset.levelDb - QXBands::kLevelMinDb) / (QXBands::kLevelMaxDb - QXBands::kLevelMinDb);
	settings.bypass = false;
	return settings;
}

} // namespace Vst
} // namespace Steinberg
