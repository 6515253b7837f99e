// The sound's settings as the header's tools handle them: the level and the 31 bands (parameter IDs
// 0 to 31, the values an A/B slot holds), read from the controller and set as the user's edits.
// The bypass is never part of them.
#pragma once

#include "source/engine/plugsettings.h"
#include "source/plugeditorsettings.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

namespace Steinberg {
namespace Vst {

using SoundValues = PlugEditorSettings::SlotValues;

// The controller's current level and bands.
SoundValues currentSoundValues (EditController& controller);
// The level and bands of a settings block.
SoundValues soundValuesOf (const PlugSettings& settings);
// A settings block with these level and bands, bypass off.
PlugSettings settingsOf (const SoundValues& values);

// Sets each parameter whose value differs as one edit the host records: beginEdit, the new value,
// performEdit, endEdit, in ID order. Returns how many changed.
int editSoundValues (EditController& controller, const SoundValues& values);

} // namespace Vst
} // namespace Steinberg
