// The controller's component handler in the LV2 UI: an edit the editor makes goes to the host as
// the control port's plain value through the host's write function (dB; for the bypass the
// `enabled` port, 1 while processing). Edit gestures become ui:touch notifications when the host
// offers that feature, and nothing otherwise.
#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <lv2/ui/ui.h>

namespace QXLV2 {

class PortWriter : public Steinberg::Vst::IComponentHandler
{
public:
	PortWriter (LV2UI_Write_Function write, LV2UI_Controller controller, const LV2UI_Touch* touch);
	virtual ~PortWriter () { FUNKNOWN_DTOR }

	// The plain value of a control port for a parameter's normalised value, and back (the `enabled`
	// port as lv2:toggled: above zero is processing); false for an ID that has no port, and for a
	// value that is not a number.
	static bool portValue (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue normalised, float& plain);
	static bool normalisedValue (Steinberg::Vst::ParamID id, float plain, Steinberg::Vst::ParamValue& normalised);

	Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID id) override;
	Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id,
	                                           Steinberg::Vst::ParamValue valueNormalized) override;
	Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID id) override;
	Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override;

	DECLARE_FUNKNOWN_METHODS

private:
	Steinberg::tresult touch (Steinberg::Vst::ParamID id, bool grabbed);

	LV2UI_Write_Function write;
	LV2UI_Controller controller;
	const LV2UI_Touch* touchFeature;
};

} // namespace QXLV2
