// The editor's settings kept by the plug-in (lv2/common/qxlv2editorsettings.h): the controller's
// state block goes to the plug-in over `sound_request` whenever the controller's settings change,
// and on opening the UI asks for the block the plug-in keeps; the answer, arriving on `sound_data`,
// becomes the controller's state (and so the editor's zoom, analyser and A/B slots). Without
// urid:map nothing travels and the settings last as long as the UI.
#pragma once

#include "lv2/common/qxlv2editorsettings.h"

#include "base/source/fobject.h"

#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstdint>

namespace Steinberg {
namespace Vst {
class PlugController;
}
} // namespace Steinberg

namespace QXLV2 {

class SettingsPort : public Steinberg::FObject
{
public:
	// map may be null.
	SettingsPort (LV2UI_Write_Function write, LV2UI_Controller controller, const LV2_URID_Map* map);

	// Asks the plug-in for the block it keeps, for `controller`.
	void start (Steinberg::Vst::PlugController* controller);
	// Sends the controller's settings whenever they change from follow on, until unfollow. Only
	// while the editor is open: it brings the update handler that tells the controller's
	// dependents (and may take it away when it closes).
	void follow ();
	void unfollow ();
	// Ends following; the controller is no longer used.
	void stop ();

	// An atom the host delivered for `sound_data`: the plug-in's settings block becomes the
	// controller's state. False for anything else.
	bool receive (uint32_t format, uint32_t bufferSize, const void* buffer);

	void PLUGIN_API update (Steinberg::FUnknown* changedUnknown, Steinberg::int32 message) override;

private:
	void send ();

	LV2UI_Write_Function write;
	LV2UI_Controller hostController;
	struct
	{
		LV2_URID eventTransfer {0}, object {0}, blank {0}, chunk {0};
		EditorSettingsUrids settings;
	} urids;
	Steinberg::Vst::PlugController* controller {nullptr};
	// While the plug-in's block is applied: the change it makes is not sent back.
	bool applying {false};
	bool following {false};
};

} // namespace QXLV2
