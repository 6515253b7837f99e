#include "source/header/plugsoundedits.h"

#include "source/plugcatalogue.h"

namespace Steinberg {
namespace Vst {

SoundValues currentSoundValues (EditController& controller)
{
	SoundValues values {};
	for (size_t id = 0; id < values.size (); ++id)
		values[id] = controller.getParamNormalized (static_cast<ParamID> (id));
	return values;
}

SoundValues soundValuesOf (const PlugSettings& settings)
{
	SoundValues values {};
	values[Catalogue::kLevelId] = settings.level;
	for (size_t band = 0; band < settings.bands.size (); ++band)
		values[Catalogue::kFirstBandId + band] = settings.bands[band];
	return values;
}

PlugSettings settingsOf (const SoundValues& values)
{
	PlugSettings settings;
	settings.level = values[Catalogue::kLevelId];
	for (size_t band = 0; band < settings.bands.size (); ++band)
		settings.bands[band] = values[Catalogue::kFirstBandId + band];
	settings.bypass = false;
	return settings;
}

int editSoundValues (EditController& controller, const SoundValues& values)
{
	int changed = 0;
	for (size_t index = 0; index < values.size (); ++index)
	{
		const auto id = static_cast<ParamID> (index);
		if (controller.getParamNormalized (id) == values[index])
			continue;
		controller.beginEdit (id);
		controller.setParamNormalized (id, values[index]);
		// The host gets the value the parameter holds (clamped to 0..1).
		controller.performEdit (id, controller.getParamNormalized (id));
		controller.endEdit (id);
		++changed;
	}
	return changed;
}

} // namespace Vst
} // namespace Steinberg
