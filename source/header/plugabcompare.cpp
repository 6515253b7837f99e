#include "source/header/plugabcompare.h"

#include "source/header/plugsoundedits.h"

namespace Steinberg {
namespace Vst {

int switchSlot (PlugController& controller)
{
	PlugEditorSettings settings = controller.getEditorSettings ();
	const SoundValues leaving = currentSoundValues (controller);
	const SoundValues arriving = settings.otherSlotHeld ? settings.otherSlot : leaving;
	const int edited = editSoundValues (controller, arriving);
	settings.activeSlot =
	    settings.activeSlot == PlugEditorSettings::Slot::a ? PlugEditorSettings::Slot::b : PlugEditorSettings::Slot::a;
	settings.otherSlot = leaving;
	settings.otherSlotHeld = true;
	controller.setEditorSettings (settings);
	return edited;
}

void copyActiveSlot (PlugController& controller)
{
	PlugEditorSettings settings = controller.getEditorSettings ();
	settings.otherSlot = currentSoundValues (controller);
	settings.otherSlotHeld = true;
	controller.setEditorSettings (settings);
}

} // namespace Vst
} // namespace Steinberg
